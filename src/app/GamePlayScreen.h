#pragma once
// The screen shown while a level is played: owns the level's PlayInfo, starts each level on the
// game manager, wires the help buttons, turns the game manager's reports into results for the app
// flow, and swaps the help bar and the banner on a tap on the table.

#include <functional>
#include <memory>
#include <string>

#include "app/BannerStandIn.h"
#include "app/BaseScreen.h"
#include "gameplay/LevelStart.h"
#include "gameplay/PlayInfo.h"
#include "gameplay/ResultInfo.h"
#include "gameplay/StarInfo.h"

namespace Platform {
class Button;
class GameObject;
class Text;
}  // namespace Platform

namespace Mahjong {

class GameManager;
class HelpPanelUI;
class PlayInfoPanelUI;

class GamePlayScreenParam : public BaseScreenParam {
 public:
  using ResultCallback = std::function<void(const ResultInfo&)>;
  GamePlayScreenParam(int packId, int mapId, bool isDaily, ResultCallback onPause, ResultCallback onResult,
                      std::function<void()> onCheat)
      : packId(packId),
        mapId(mapId),
        isDaily(isDaily),
        onPause(std::move(onPause)),
        onResult(std::move(onResult)),
        onCheat(std::move(onCheat)),
        isResuming(false) {}
  // Coming back from the pause screen.
  GamePlayScreenParam() : isResuming(true) {}

  const int packId = 0;
  const int mapId = 0;
  const bool isDaily = false;
  const ResultCallback onPause;
  const ResultCallback onResult;
  const std::function<void()> onCheat;
  const bool isResuming;
};

class GamePlayScreen : public BaseScreen {
 public:
  GamePlayScreen(GameManager& gameManager, PlayInfoPanelUI& playInfoPanel, HelpPanelUI& helpPanel,
                 Platform::Button& pauseBtn);

  // A level param starts its level (see Play); the argument-free one resumes.
  void Show(std::shared_ptr<const BaseScreenParam> param) override;
  // The banner belongs to the level: it never stays over the home's buttons.
  void Hide() override;
  // Shows the screen and starts the param's level: started, or why not (logged; no level of
  // before goes on under the error).
  LevelStart Play(std::shared_ptr<const GamePlayScreenParam> param);
  void Pause();
  // The developers' button (built with --cheats only): pauses the level, then opens their panel
  // (the param's onCheat when it has one).
  void SetCheatButton(Platform::Button& button, std::function<void()> open);
  ResultInfo GetResult(bool finished) const;
  // The thresholds of a map from the pack's star table (normal packs and the daily challenge);
  // when the table has no usable line for the map, start says why (logged).
  struct StarLookup {
    LevelStart start;
    StarInfo stars;
  };
  static StarLookup LoadStarInfo(int packId, int mapId);

  PlayInfo& Info() { return *playInfo; }
  PlayInfoPanelUI& InfoPanel() { return playInfoPanel; }
  HelpPanelUI& HelpPanel() { return helpPanel; }
  const StarInfo& Stars() const { return starInfo; }
  int PackId() const { return packId; }
  int MapId() const { return mapId; }
  // The note shown while a board without moves waits for its reshuffle (empty when none shows).
  std::string NoticeShown() const;

  // How long the no-move note shows before the tiles fly off.
  static constexpr float NoMoveNoticeSeconds = 1.2f;

 protected:
  void Init() override;
  void Update() override;

 private:
  void OnGameOver(bool win);
  void OnTableTap();
  // Says why, then reshuffles: the note shows from the no-move report until the tiles are back.
  Platform::Routine ShuffleWithNotice(int level);

  GameManager& gameManager;
  PlayInfoPanelUI& playInfoPanel;
  HelpPanelUI& helpPanel;
  Platform::Button& pauseBtn;
  BannerStandIn admobManager;
  std::unique_ptr<PlayInfo> playInfo;
  StarInfo starInfo;
  int packId = 0;
  int mapId = 0;
  bool isDaily = false;
  GamePlayScreenParam::ResultCallback onPause;
  std::function<void()> onCheat;
  GamePlayScreenParam::ResultCallback onGameOver;
  Platform::GameObject* notice = nullptr;
  Platform::Text* noticeText = nullptr;
  Platform::RoutineHandle noticeRoutine;
  int levelCount = 0;  // levels started; a note's routine belongs to one
};

}  // namespace Mahjong
