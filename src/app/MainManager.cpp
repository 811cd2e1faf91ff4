/*
 * Moves the player between home, level, pause, settings and popups by handing each screen
 * callbacks that lead back into this class. PlayGame records the level in currentPackId,
 * currentMapId and isCurrentDaily, and replay, next and the way home read them later. A win runs
 * through ShowResult, which updates the progress before the popup opens, because the popup's
 * buttons then decide from the updated profile. The outside services are optional: without them
 * play goes on and no ad is offered. LateUpdate holds the level's clock while an interstitial
 * shows.
 */
#include "app/MainManager.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/BaseUIMain.h"
#include "app/GamePlayScreen.h"
#include "app/HouseAdScreens.h"
#include "app/LandingScreen.h"
#include "app/Languages.h"
#include "app/LevelErrorPopup.h"
#include "app/LevelFlow.h"
#include "app/LocalizeManager.h"
#include "app/MessagePopup.h"
#include "app/PackSelectionScreen.h"
#include "app/PauseScreen.h"
#include "app/RankAchievementPopup.h"
#include "app/RatingPopup.h"
#include "app/SettingScreen.h"
#include "app/WaitingDailyPopup.h"
#include "app/WinningPopup.h"
#include "base/Log.h"
#include "base/Random.h"
#include "board/Utils.h"
#include "data/Database.h"
#include "data/FileIO.h"
#include "data/GameConfig.h"
#include "data/KeyValueStore.h"
#include "data/UserData.h"
#include "data/WinSaves.h"
#include "gameplay/AudioManager.h"
#include "gameplay/GameManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "services/AdmobManager.h"
#include "services/GameServices.h"
#include "services/LocalizeUtils.h"
#include "services/RatingPrompt.h"
#include "services/RemoteConfigManager.h"
#include "services/ThreadManager.h"
#include "services/TimeManager.h"
#include "services/TrackingManager.h"

namespace Mahjong {

using Localization::LocalizeUtils;

namespace {
// The most draws GetDailyMap makes before it takes what it has.
constexpr int DailyDraws = 5;
}  // namespace

// Defined here because the header only declares the classes its unique_ptr members own, and
// deleting them needs the full types.
MainManager::~MainManager() = default;

// Runs a change that may throw while saving and turns the exception into a log line and false, so
// a failed save does not break the flow around it. Only std::exception and its children are
// caught.
template <typename F>
bool MainManager::Guarded(const char* what, F&& change) {
  try {
    change();
    return true;
  } catch (const std::exception& e) {
    ErrorLog(fmt::format("MainManager: {} not saved, the game goes on: {}", what, e.what()));
    return false;
  }
}

bool MainManager::SaveProfile() {
  return Guarded("profile", [this] { userData.Save(); });
}

// Goes one step round the language list: with three entries, index 2 leads to (2 + 1) % 3 = 0. The
// switch comes before RefreshTexts, which would otherwise fill in the old language again. A failed
// save still leaves the new language on for this run.
void MainManager::NextLanguage() {
  const auto& current = EntryOf(LocalizeUtils::CurrentLanguage());
  size_t i = 0;
  while (i < Languages.size() && Languages[i].language != current.language) ++i;
  const LanguageEntry& next = Languages[(i + 1) % Languages.size()];
  LocalizeUtils::Switch(next.language);
  if (store) Guarded("language", [&] { store->SetString(LanguageKey, next.code); });
  RefreshTexts();
}

// The pointers are null until their objects are built, so each is checked. The localizer covers
// the collected fixed texts; the three screens renew their own.
void MainManager::RefreshTexts() {
  if (localizer) localizer->Refresh();
  if (home) home->Refresh();
  if (settings) settings->Localize();
  if (pause) pause->Localize();
}

// The order decides when more than one object is active: pause and settings win over the level and
// home. Past the landing page, a non-null flow is taken to mean that pause, settings and home
// exist too.
std::string MainManager::ScreenName() const {
  if (landing && landing->Showing()) return "LandingScreen";
  if (!flow) return "None";
  if (pause->gameObject().ActiveSelf()) return "PauseScreen";
  if (settings->gameObject().ActiveSelf()) return "SettingScreen";
  if (flow->ScreenPtr()->gameObject().ActiveSelf()) return "GamePlayScreen";
  if (home->gameObject().ActiveSelf()) return "PackSelectionScreen";
  return "None";
}

std::vector<std::string> MainManager::PopupNames() const {
  std::vector<std::string> names;
  if (!flow) return names;
  BaseUIMain& ui = flow->Ui();
  // Only the open popup is on screen; the queued ones wait unseen.
  if (BasePopup* p = ui.CurrentPopup(); p && p->IsActive()) names.push_back(ShortTypeName(typeid(*p)));
  return names;
}

std::string MainManager::TopName() const {
  if (landing && landing->Showing()) return "LandingScreen";
  const auto popups = PopupNames();
  return popups.empty() ? ScreenName() : popups.front();
}

// A profile that cannot be saved is logged and does not keep the engine from stopping.
void MainManager::Quit() {
  SaveProfile();
  engine().Quit();
}

// Gives the home screen all its ways out as callbacks. They are matched by position, so their
// order must follow the parameter's constructor.
void MainManager::ShowPackSelection(std::function<void()> onCompletePack, std::function<void()> onDailyPopup,
                                    int packId) {
  auto param = std::make_shared<PackSelectionScreenParam>(
      packId, std::move(onCompletePack), [this] { ShowSetting(); },
      [this](int p, int m, bool daily) {
        // Here the ids are those of the level about to start, while the pause and win callbacks
        // pass the level being left. The offer comes first; if a card shows, LateUpdate holds the
        // clock of the level starting under it.
        OfferInterstitial(p, m, daily);
        PlayGame(p, m, daily);
      },
      [this](const LevelInfo& info, std::function<void()> resume) { ShowRankUpPopup(info, std::move(resume)); },
      [this] {
        flow->Ui().ShowPopup<RankAchievementPopup>(std::make_shared<RankAchievementPopupParam>(userData.currentStar));
      },
      [this] { ShowCollectAllStarsPopup(); }, [this] { ShowWaitingDailyPopup(); }, [this] { return GetDailyMap(); },
      [this] { flow->Ui().ShowPopup<QuitingPopup>(nullptr); }, std::move(onDailyPopup));
  RatingPrompt::OnHomeShown(userData);
  flow->Ui().Show<PackSelectionScreen>(param);
}

// Hides home before settings opens; the way back shows home with no new parameter, unlike
// ShowPackSelection.
void MainManager::ShowSetting() {
  flow->Ui().Hide<PackSelectionScreen>();
  flow->Ui().Show<SettingScreen>(std::make_shared<SettingScreenParam>(
      [this] { flow->Ui().Show<PackSelectionScreen>(nullptr); }, [this](int step) { return ChangeSkin(step); }));
}

// The common way into a level for home, daily, replay and next. The three current fields are set
// first because later choices depend on them, and a daily play that cannot be saved still starts.
// The start event is sent before PlayLevel, so it carries the stars and finishes from before this
// play.
void MainManager::PlayGame(int packId, int mapId, bool isDaily) {
  currentPackId = packId;
  currentMapId = mapId;
  isCurrentDaily = isDaily;
  if (isDaily) Guarded("daily play", [this] { userData.PlayDaily(General::TimeManager::GetCurrentUnixDeviceTime()); });
  if (home) home->gameObject().SetActive(false);
  TrackStartLevel(packId, mapId);
  flow->PlayLevel(packId, mapId, isDaily);
}

void MainManager::PlayDaily() {
  flow->Ui().Hide<PackSelectionScreen>();
  const auto [pack, map] = GetDailyMap();
  PlayGame(pack, map, true);
}

// The upper bound of Next is exclusive. With the player on pack 3, map 7, and 20 maps in each
// pack, a draw of pack 3 gives maps 1 to 7, and a draw of pack 1 gives maps 1 to 19.
std::pair<int, int> MainManager::GetRandomMap(int currentPack, int currentMap, Random& random) {
  // Keeps the range valid when the profile's pack lies above the shipped packs or below 1.
  const int lastPack = std::max(1, std::min(currentPack, GameConfigValues::TotalPack));
  const int pack = random.Next(1, lastPack + 1);
  if (pack == lastPack) {
    const int count = std::max(1, GameConfigValues::GetTotalMapInPack(pack));
    return {pack, random.Next(1, std::clamp(currentMap, 1, count) + 1)};
  }
  // The last map of an earlier pack is left out, unless it is the pack's only one.
  const int count = GameConfigValues::GetTotalMapInPack(pack);
  return {pack, count <= 1 ? 1 : random.Next(1, count)};
}

// Draws until a map has at least two stars on record, so the challenge favours maps the player has
// done well on. If no draw qualifies, the last one is used whatever its stars; without a database
// the first one is.
std::pair<int, int> MainManager::GetDailyMap() {
  std::pair<int, int> drawn{1, 1};
  for (int i = 0; i < DailyDraws; ++i) {
    drawn = GetRandomMap(userData.currentPack, userData.currentMap, Utils::Rand());
    if (!Database::IsInit()) break;
    try {
      Database::LoadMapDataOfPack(drawn.first);
    } catch (const std::exception& e) {
      // An unreadable pack uses up one draw, and the loop tries another.
      ErrorLog(fmt::format("MainManager: the progress of pack {} cannot be read: {}", drawn.first, e.what()));
      continue;
    }
    const LevelData* record = Database::GetMapData(drawn.second);
    if (record && record->Star >= 2) break;
  }
  return drawn;
}

// The callbacks run long after this call returns, so each keeps its own copy of the result rather
// than the reference.
void MainManager::PauseGame(const ResultInfo& result) {
  flow->Ui().Hide<GamePlayScreen>();
  flow->Ui().Show<PauseScreen>(std::make_shared<PauseScreenParam>(
      [this, result] {
        ResumeGame();
        OfferInterstitial(result.packId, result.mapId, result.isDaily);
      },
      result.isDaily,
      [this, result] {
        TrackingManager::PauseReplayLevel(result);
        userData.sessionCount += 1;
        OfferInterstitial(result.packId, result.mapId, result.isDaily);
        ReplayGame();
      },
      [this, result] {
        // The event reports the session count, so it must go out before the count is set to zero.
        TrackingManager::PauseHomeLevel(result, userData.sessionCount);
        userData.sessionCount = 0;
        OfferInterstitial(result.packId, result.mapId, result.isDaily);
        ToHome(nullptr, nullptr);
      },
      [this](int step) { return ChangeSkin(step); }));
}

// Does not pass through PlayGame, so the current level stays as recorded and no second start event
// is sent.
void MainManager::ResumeGame() { flow->Ui().Show<GamePlayScreen>(std::make_shared<GamePlayScreenParam>()); }

// Counts and saves the win first, then books stars and progress, then opens the popup.
// CalculateStar has to come before the popup because NextGame and ToHomeAfterWin ask PackJustDone,
// which depends on what it changed.
void MainManager::ShowResult(const ResultInfo& result) {
  ++wins;
  userData.playCount += 1;
  SaveProfile();
  CalculateStar(result);
  const float left = flow->Screen().Info().CurrentScore();
  TrackingManager::EndLevel(result);
  flow->Ui().ShowPopup<WinningPopup>(std::make_shared<WinningPopupParam>(
      [this, result] {
        TrackingManager::HomeLevel(result, userData.sessionCount);
        userData.sessionCount = 0;
        OfferInterstitial(result.packId, result.mapId, result.isDaily);
        ToHomeAfterWin();
      },
      [this, result] {
        TrackingManager::ReplayLevel(result);
        userData.sessionCount += 1;
        OfferInterstitial(result.packId, result.mapId, result.isDaily);
        ReplayGame();
      },
      [this, result] {
        TrackingManager::NextLevel(result);
        userData.sessionCount += 1;
        OfferInterstitial(result.packId, result.mapId, result.isDaily);
        NextGame();
      },
      result, isCurrentDaily, left));
}

// Books a win's stars, then moves the profile on if the win was at its front. A daily win returns
// early and never unlocks a map or pack.
void MainManager::CalculateStar(const ResultInfo& result) {
  if (result.isDaily) {
    // A daily challenge's stars are in no map record: they go to the total alone.
    if (result.star > 0) Guarded("profile", [&] { userData.AddStar(result.star); });
    return;
  }
  if (Database::IsInit()) {
    // The level list, the pack list and the profile with the stars, in that order: a kill
    // between them is counted once at the next start (ReconcileStars).
    const WinSaveResult saved = SaveWin(userData, result.packId, result.mapId, result.star);
    if (!saved.error.empty())
      ErrorLog(fmt::format("MainManager: progress not saved, the game goes on: {}", saved.error));
    // Needs stars added by this very win, so replaying a map in an already full collection does
    // not set the mark again.
    if (saved.isFullStars && saved.addedStar > 0) userData.SetFullStar();
  }
  // Only the profile's current pack can move on. In a pack of 20 with map 5 current, winning map 5
  // opens map 6, winning map 3 changes nothing, and winning map 20 opens the next pack.
  if (result.packId == userData.currentPack) {
    const int count = GameConfigValues::GetTotalMapInPack(result.packId);
    if (result.mapId < count && result.mapId == userData.currentMap) {
      Guarded("profile", [this] { userData.IncreaseMap(); });
    } else if (result.mapId >= count) {
      // Past the last shipped pack there is nothing to move to: the player stays on its last map.
      if (userData.currentPack < GameConfigValues::TotalPack)
        Guarded("profile", [this] { userData.IncreasePack(); });
      else if (result.finishCount <= 1)
        allPacksDone = true;
    }
  }
}

void MainManager::ReplayGame() { PlayGame(currentPackId, currentMapId, isCurrentDaily); }

// Reading allPacksDone clears it, so one finish is reported once. When CheckNewPack already says
// true, the flag is left untouched.
bool MainManager::PackJustDone() { return userData.CheckNewPack() || std::exchange(allPacksDone, false); }

// Tests a finished pack first, since that leads home to its popup instead of into a level.
// Otherwise map 7 of 20 leads to map 8 and map 20 leads home. A daily challenge draws another map
// while plays are left, and after that goes home to the waiting popup.
void MainManager::NextGame() {
  if (!isCurrentDaily && PackJustDone()) {
    ToHome([this] { ShowCompletePackPopup(); }, nullptr);
    return;
  }
  if (currentMapId >= GameConfigValues::GetTotalMapInPack(currentPackId)) {
    ToHome(nullptr, nullptr);
  } else if (!isCurrentDaily) {
    PlayGame(currentPackId, currentMapId + 1, false);
  } else if (userData.currentDailyLeft > 0) {
    const auto [pack, map] = GetDailyMap();
    PlayGame(pack, map, true);
  } else {
    ToHome(nullptr, [this] { ShowWaitingDailyPopup(); });
  }
}

void MainManager::ToHomeAfterWin() {
  if (!isCurrentDaily && PackJustDone()) {
    ToHome([this] { ShowCompletePackPopup(); }, nullptr);
    return;
  }
  ToHome(nullptr, nullptr);
}

// Both callbacks are only passed on to the home screen and may be null. After a daily challenge -1
// goes in place of the pack.
void MainManager::ToHome(std::function<void()> onCompletePack, std::function<void()> onDailyPopup) {
  // Stop, not only Clear: a level left while its set-up still deals must not go on setting up.
  flow->Manager().Stop();
  flow->Ui().Hide<GamePlayScreen>();
  ShowPackSelection(std::move(onCompletePack), std::move(onDailyPopup), isCurrentDaily ? -1 : currentPackId);
}

// Wraps in both directions. With 6 tilesets, skin 0 and step -1 give -1 % 6 = -1, then (-1 + 6) %
// 6 = 5; adding the total is needed because % keeps the sign in C++. The floor of 1 prevents a
// division by zero.
int MainManager::ChangeSkin(int step) {
  const int total = std::max(1, GameConfigValues::TotalTileset);
  const int skin = ((userData.currentSkin + step) % total + total) % total;
  userData.currentSkin = skin;
  flow->Manager().UpdateSkin(skin);
  return skin;
}

// The rating popup is asked for second, so it queues behind the rank-up popup.
void MainManager::ShowRankUpPopup(const LevelInfo& info, std::function<void()> resume) {
  flow->Ui().ShowPopup<RankUpPopup>(std::make_shared<RankUpPopupParam>(info, std::move(resume)));
  TrackingManager::TrackRankUp(info.name);
  if (RatingPrompt::RankUpOffers(info.level, GameConfigValues::RateUsLv)) ShowRatingPopup(RatingPrompt::RankUpTrigger);
}

// Request has the last word: the popup opens only when it agrees.
void MainManager::ShowRatingPopup(const char* trigger) {
  if (RatingPrompt::Request(userData)) flow->Ui().ShowPopup<RatingPopup>(std::make_shared<RatingPopupParam>(trigger));
}

void MainManager::ShowCollectAllStarsPopup() {
  if (!userData.CheckFullStars()) return;
  flow->Ui().ShowPopup<CollectAllStarsPopup>(nullptr);
  ShowRatingPopup(RatingPrompt::CollectAllStarsTrigger);
}

void MainManager::ShowWaitingDailyPopup() {
  flow->Ui().ShowPopup<WaitingDailyPopup>(std::make_shared<WaitingDailyPopupParam>([this] { PlayDaily(); }));
}

// Reads the profile, not the level just played, so it must run after CalculateStar has moved the
// profile on.
void MainManager::ShowCompletePackPopup() {
  // The last shipped pack done: the profile stays on the last pack, so it is the current one.
  const bool allDone = userData.currentPack >= GameConfigValues::TotalPack &&
                       userData.currentMap >= GameConfigValues::GetTotalMapInPack(userData.currentPack);
  flow->Ui().ShowPopup<CompletingPackPopup>(std::make_shared<CompletingPackPopupParam>(allDone));
}

// Handles the opening check's answer. A first opening waits for the remote values before it
// applies the settings, but applies the profile's own when the check or the fetch fails. Later
// openings leave the settings as they are.
void MainManager::CheckOpenGame(bool ok, std::int64_t previousOpen) {
  if (!ok) {
    if (isFirstOpen) ApplySettings();
    return;
  }
  if (isFirstOpen) {
    // The answer may come after the manager is destroyed, so the callback holds a weak handle and
    // drops out when it is empty.
    RemoteConfigManager::Init([self = Platform::Weak<MainManager>(this)](bool fetched) {
      MainManager* me = self.Get();
      if (!me) return;
      if (fetched && me->store)
        RemoteConfigManager::ApplyFirstOpening(me->userData, *me->store, GameConfigValues::TotalTileset);
      me->ApplySettings();
    });
  } else {
    RemoteConfigManager::InitEveryTime();
  }
  // Zero means there is no earlier opening to measure from, so no event is sent.
  if (previousOpen > 0) {
    const General::LocalTime now = General::TimeManager::GetLocalDeviceTime();
    // Taking away the day's start leaves the time since local midnight: 14:35 gives hour 14.
    const auto hour = std::chrono::hh_mm_ss(now - std::chrono::floor<std::chrono::days>(now)).hours().count();
    TrackingManager::OpenGame(General::TimeManager::Convert(now) - previousOpen, int(hour));
  }
}

void MainManager::ApplySettings() {
  if (!flow) return;  // Build applies them
  // A saved skin outside the shipped range is brought to the nearest end: with 6 tilesets, 9
  // becomes 5. The profile's own value is not changed.
  flow->Manager().UpdateSkin(std::clamp(userData.currentSkin, 0, std::max(0, GameConfigValues::TotalTileset - 1)));
  flow->Audio().UpdateBgMusic(userData.bgmName);
}

// Reports zero stars and finishes when there is no database, no record or a failed read; the event
// goes out in each case. The pack is loaded first because GetMapData takes only a map id.
void MainManager::TrackStartLevel(int packId, int mapId) {
  int stars = 0, finished = 0;
  if (Database::IsInit()) {
    try {
      Database::LoadMapDataOfPack(packId);
      if (const LevelData* record = Database::GetMapData(mapId)) {
        stars = record->Star;
        finished = record->FinishedCount;
      }
    } catch (const std::exception& e) {
      ErrorLog(fmt::format("MainManager: the progress of pack {} cannot be read: {}", packId, e.what()));
    }
  }
  TrackingManager::StartLevel(packId, mapId, stars, finished);
}

void MainManager::OfferInterstitial(int packId, int mapId, bool isDaily) {
  if (!services || isDaily || GameConfigValues::IsTutorial(packId, mapId, isDaily)) return;
  services->Ads().ShowInterstitial();
}

// clockHeld marks a pause made here, so closing the card does not restart a level that something
// else had paused.
void MainManager::LateUpdate() {
  if (!flow || !services) return;
  // Checked after the frame's routines, so a level that starts or resumes under the card (its
  // set-up ends with Play) is held before its clock takes a step.
  GameManager& game = flow->Manager();
  if (services->Ads().IsShowingInterstitial()) {
    if (game.IsPlaying()) {
      game.Pause();
      clockHeld = true;
    }
  } else if (std::exchange(clockHeld, false) && game.IsReady()) {
    game.Play();
  }
}

// True means that the video was asked for, not that the reward was earned. The reward is queued
// through ThreadManager instead of running inside the ad's callback.
bool MainManager::ShowRewarded(std::function<void()> onReward) {
  if (!services || !services->HouseAds().IsReady(AdKind::Rewarded)) return false;
  services->Ads().ShowRewardBasedVideo([onReward] { General::ThreadManager::AddActions(onReward); }, nullptr, nullptr);
  return true;
}

}  // namespace Mahjong
