#pragma once
// The home screen: the pack list and the map list of one pack on one screen, the player's rank
// with the total-star bar, and the buttons to the daily challenge, the settings and the rank
// table. The flow hands it its callbacks; it never opens a popup itself.

#include <functional>
#include <memory>
#include <utility>

#include "app/BaseScreen.h"
#include "data/LevelUtils.h"

namespace General {
class UserData;
}
namespace Platform {
class Button;
class GameObject;
class RectTransform;
class ScrollList;
class Text;
}  // namespace Platform

namespace Mahjong {

class FlipElementUI;
class TotalStarProgressUI;
class TutorialManager;

class PackSelectionScreenParam : public BaseScreenParam {
 public:
  using Callback = std::function<void()>;
  PackSelectionScreenParam(int packId, Callback onCompletePack, Callback onSetting,
                           std::function<void(int, int, bool)> onPlay,
                           std::function<void(const LevelInfo&, Callback)> onRankUp, Callback onShowRank,
                           Callback onCompleteStars, Callback onWaitDaily,
                           std::function<std::pair<int, int>()> getDailyMap, Callback onQuit, Callback onDailyPopup)
      : packId(packId),
        onCompletePack(std::move(onCompletePack)),
        onSetting(std::move(onSetting)),
        onPlay(std::move(onPlay)),
        onRankUp(std::move(onRankUp)),
        onShowRank(std::move(onShowRank)),
        onCompleteStars(std::move(onCompleteStars)),
        onWaitDaily(std::move(onWaitDaily)),
        getDailyMap(std::move(getDailyMap)),
        onQuit(std::move(onQuit)),
        onDailyPopup(std::move(onDailyPopup)) {}

  const int packId;  // -1: the pack list; else that pack's map list
  const Callback onCompletePack;
  const Callback onSetting;
  const std::function<void(int, int, bool)> onPlay;
  const std::function<void(const LevelInfo&, Callback)> onRankUp;
  const Callback onShowRank;
  const Callback onCompleteStars;
  const Callback onWaitDaily;
  const std::function<std::pair<int, int>()> getDailyMap;
  const Callback onQuit;
  const Callback onDailyPopup;
};

class PackSelectionScreen : public BaseScreen {
 public:
  // With a tutorial manager, a player who has not seen the selection hints is led by them from
  // the pack list to pack 1's first map.
  static PackSelectionScreen& Build(Platform::GameObject& canvas, General::UserData& userData,
                                    TutorialManager* tutorial = nullptr);

  // With a param: the daily check, the star bar's animation, then the list asked for. Without
  // one (back from the settings): only the daily check.
  void Show(std::shared_ptr<const BaseScreenParam> param) override;
  // The pack page (true) or the map page.
  void Toggle(bool isPack);
  void ShowPack(bool hasToggle);
  void ShowMap(int packId, bool hasToggle);

  // The texts again in the current language, cells included.
  void Refresh();
  bool OnPackPage() const;
  int MapPackId() const { return mapPackId; }
  TotalStarProgressUI& StarBar() { return *starProgress; }
  bool Blocked() const;
  const std::string& DailyCountShown() const;

 protected:
  void Init() override;
  void Update() override;

 private:
  void PlayDaily();
  void CheckDailyTime();
  Platform::Routine ShowTexts();
  void BindPack(Platform::GameObject& item, int index);
  void BindMapRow(Platform::GameObject& item, int row);
  // True when the pictures were (re)loaded.
  bool LoadPictures();
  // The map columns the canvas's width holds; true when they changed.
  bool FitMapColumns();
  void Localize();
  void PlayFirstMap();
  // A larger interface size the canvas has no room for grows the lists instead (FitMapColumns
  // then fits fewer map cells in a row).
  void FitContent();

  General::UserData* userData = nullptr;
  TutorialManager* tutorial = nullptr;
  std::shared_ptr<const PackSelectionScreenParam> current;
  Platform::GameObject* packListRoot = nullptr;
  Platform::GameObject* mapListRoot = nullptr;
  Platform::ScrollList* scrollRect = nullptr;
  Platform::ScrollList* mapRect = nullptr;
  Platform::Text* pageTitle = nullptr;
  Platform::Text* dailyCountTxt = nullptr;
  Platform::Button* settingBtn = nullptr;
  Platform::Button* dailyBtn = nullptr;
  Platform::Button* showRankBtn = nullptr;
  Platform::Button* exitMapBtn = nullptr;
  FlipElementUI* leftButtonsUI = nullptr;
  TotalStarProgressUI* starProgress = nullptr;
  Platform::GameObject* block = nullptr;
  Platform::RectTransform* contentRect = nullptr;
  float grown = 1;  // the lists' growth for the interface size, FitContent's last
  int mapPackId = 1;
  int mapsPerRow = 4;
  float picturesScale = 0;  // the canvas scale the pictures were last asked for
  int highestRecorded = 0;
  bool mapsLoaded = false;  // the records of mapPackId are the database's loaded maps
  double dailyTimeLeft = 0;
  double checkTimeLeftCounter = 0;
  bool hasUpdatedPack = false;
};

}  // namespace Mahjong
