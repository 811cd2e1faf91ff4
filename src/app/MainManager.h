#pragma once
// Runs the app from start-up to play and back: loads the profile, the progress and the language,
// shows the landing page while the game is built, then moves the player between the home screen,
// a level, the pause and settings screens and the popups, keeping the progress after every win.
// Every save that fails (a full disk, a profile path that is not a file) is logged and the game
// goes on with what it has in memory.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/LevelUtils.h"
#include "gameplay/ResultInfo.h"
#include "platform/Component.h"
#include "services/LocalizeData.h"

namespace General {
class UserData;
}
namespace Platform {
class Engine;
}

namespace Mahjong {

class GameServices;
class HouseAdScreens;
class KeyValueStore;
class LandingScreen;
class LevelFlow;
class LocalizeManager;
class PackSelectionScreen;
class PauseScreen;
class Random;
class RatingPopup;
class SettingScreen;

class MainManager : public Platform::Component {
 public:
  struct Options {
    std::optional<std::pair<int, int>> level;        // start this level at once (no landing page)
    std::optional<Localization::Language> language;  // this run's language, not kept
    std::optional<uint64_t> seed;                    // seeds every level-start deal
  };
  // Makes the manager's object in the engine's scene. userData must outlive it.
  static MainManager& Create(Platform::Engine& engine, General::UserData& userData, Options options);
  MainManager(General::UserData& userData, Options options);
  ~MainManager() override;

  // The name of the top popup, else of the top screen ("LandingScreen" while it shows).
  std::string TopName() const;
  std::string ScreenName() const;
  // The popup on screen (one at most: the others wait in the queue).
  std::vector<std::string> PopupNames() const;
  // Null until the game is built (while the landing page's bar starts).
  LevelFlow* Flow() { return flow.get(); }
  PackSelectionScreen* Home() { return home; }
  int Wins() const { return wins; }
  // The landing page waits for the first pictures decoding on their threads (as a level's set-up
  // waits for its deal): frames then go by in wall time, not in steps of work.
  bool WaitingForArt() const { return waitingForArt; }
  // Closing the window: everything is saved, then the engine stops.
  void Quit();

  // The language the system asks for (LC_ALL, LC_MESSAGES, LANG) when the game speaks it.
  static std::optional<Localization::Language> SystemLanguage();
  // One draw of the daily challenge: a pack up to the current one, a map up to the current one
  // in it, else any but the last of an earlier pack (its only map when it has one).
  static std::pair<int, int> GetRandomMap(int currentPack, int currentMap, Random& random);

 protected:
  void Start() override;
  // An interstitial on screen holds the game clock of the level in play until it closes.
  void LateUpdate() override;

 private:
  static constexpr const char* LanguageKey = "language";  // in the key-value store
  void LoadProfile();
  void LoadLanguage();
  void PrefetchArt();
  bool ArtDecoded() const;
  // The game's objects in the order they are made, each step a frame's work at most (the
  // services apart).
  std::vector<std::function<void()>> BuildSteps();
  // All steps at once (a level started from the command line).
  void Build();
  // The outside services, once the screens they show on exist.
  void StartServices();
  Platform::Routine BuildWhileLanding();
  bool SaveProfile();
  template <typename F>
  bool Guarded(const char* what, F&& change);
  void NextLanguage();
  void RefreshTexts();
  void ShowPackSelection(std::function<void()> onCompletePack, std::function<void()> onDailyPopup, int packId);
  void ShowSetting();
  void PlayGame(int packId, int mapId, bool isDaily);
  void PlayDaily();
  std::pair<int, int> GetDailyMap();
  void PauseGame(const ResultInfo& result);
  void ResumeGame();
  void ShowResult(const ResultInfo& result);
  void CalculateStar(const ResultInfo& result);
  void ReplayGame();
  void NextGame();
  void ToHome(std::function<void()> onCompletePack, std::function<void()> onDailyPopup);
  void ToHomeAfterWin();
  int ChangeSkin(int step);
  void ShowRankUpPopup(const LevelInfo& info, std::function<void()> resume);
  void ShowCollectAllStarsPopup();
  void ShowWaitingDailyPopup();
  void ShowCompletePackPopup();
  bool PackJustDone();
  // The outside services: the opening check's answer, the settings a first opening takes from
  // remote configuration, the level-start event, an interstitial offer (none after a daily
  // challenge or in the tutorial levels), a rewarded video for the daily-wait popup.
  void CheckOpenGame(bool ok, std::int64_t previousOpen);
  void ApplySettings();
  void TrackStartLevel(int packId, int mapId);
  void OfferInterstitial(int packId, int mapId, bool isDaily);
  bool ShowRewarded(std::function<void()> onReward);
  void ShowRatingPopup(const char* trigger);

  General::UserData& userData;
  Options options;
  std::unique_ptr<KeyValueStore> store;
  std::unique_ptr<LevelFlow> flow;
  std::unique_ptr<HouseAdScreens> houseAds;
  std::unique_ptr<GameServices> services;  // after houseAds: the services show on its cards
  LandingScreen* landing = nullptr;
  LocalizeManager* localizer = nullptr;
  PackSelectionScreen* home = nullptr;
  PauseScreen* pause = nullptr;
  SettingScreen* settings = nullptr;
  RatingPopup* rating = nullptr;
  std::vector<std::string> art;  // the pictures decoding for the first screens
  int currentPackId = 1;
  int currentMapId = 1;
  bool isCurrentDaily = false;
  bool isFirstOpen = false;
  bool allPacksDone = false;  // the last shipped pack was just finished
  bool clockHeld = false;     // the level was paused for an interstitial
  bool waitingForArt = false;
  int wins = 0;
};

}  // namespace Mahjong
