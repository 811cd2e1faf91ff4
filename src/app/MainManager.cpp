#include "app/MainManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

#include "app/BaseUIMain.h"
#include "app/ButtonFocus.h"
#include "app/GamePlayScreen.h"
#include "app/HouseAdScreens.h"
#include "app/InterfaceSettings.h"
#include "app/LandingScreen.h"
#include "app/Languages.h"
#include "app/LevelErrorPopup.h"
#include "app/LevelFlow.h"
#include "app/LocalizeManager.h"
#include "app/MessagePopup.h"
#include "app/PackSelectionScreen.h"
#include "app/PauseScreen.h"
#include "app/RankAchievementPopup.h"
#include "app/SettingScreen.h"
#include "app/WaitingDailyPopup.h"
#include "app/WinningPopup.h"
#include "base/Log.h"
#include "base/Random.h"
#include "board/Utils.h"
#include "data/DataPaths.h"
#include "data/Database.h"
#include "data/FileIO.h"
#include "data/GameConfig.h"
#include "data/KeyValueStore.h"
#include "data/UserData.h"
#include "gameplay/AudioManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/TileSprites.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "services/AdmobManager.h"
#include "services/GameServices.h"
#include "services/LocalizeUtils.h"
#include "services/TimeManager.h"

namespace Mahjong {

using Localization::LocalizeUtils;

namespace {
constexpr const char* LanguageKey = "language";
constexpr int DailyDraws = 5;
}  // namespace

MainManager& MainManager::Create(Platform::Engine& engine, General::UserData& userData, Options options) {
  return engine.scene().CreateObject("MainManager").AddComponent<MainManager>(userData, std::move(options));
}

MainManager::MainManager(General::UserData& userData, Options options)
    : userData(userData), options(std::move(options)) {}

MainManager::~MainManager() = default;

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

void MainManager::LoadProfile() {
  try {
    if (userData.Load() == General::DataUtils::LoadStatus::Damaged)
      ErrorLog("MainManager: the profile was damaged; a fresh one is used and the old file is kept");
  } catch (const std::exception& e) {
    ErrorLog(fmt::format("MainManager: the profile cannot be read, a fresh one is used: {}", e.what()));
    userData.Reset();
  }
  try {
    Database::Init();
  } catch (const std::exception& e) {
    ErrorLog(fmt::format("MainManager: the progress cannot be read, it starts empty: {}", e.what()));
  }
  try {
    store = std::make_unique<KeyValueStore>(KeyValueStore::DefaultPath());
  } catch (const std::exception& e) {
    ErrorLog(fmt::format("MainManager: the settings store cannot be read: {}", e.what()));
  }
}

std::optional<Localization::Language> MainManager::SystemLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    const std::string v(value);
    // The first set variable decides, as the C library reads them: "fr_FR.UTF-8" is French.
    const auto end = v.find_first_of("_.@");
    if (auto entry = FindLanguage(v.substr(0, end))) return entry->language;
    return std::nullopt;
  }
  return std::nullopt;
}

void MainManager::LoadLanguage() {
  Localization::Language language = Localization::Language::ENG;
  if (options.language) {
    language = *options.language;
  } else if (store && store->HasKey(LanguageKey)) {
    const auto entry = FindLanguage(store->GetString(LanguageKey));
    if (entry)
      language = entry->language;
    else
      ErrorLog("MainManager: unknown language in the settings store, English is used");
  } else if (auto system = SystemLanguage()) {
    language = *system;
  }
  LocalizeUtils::Switch(language);
}

void MainManager::NextLanguage() {
  const auto& current = EntryOf(LocalizeUtils::CurrentLanguage());
  size_t i = 0;
  while (i < Languages.size() && Languages[i].language != current.language) ++i;
  const LanguageEntry& next = Languages[(i + 1) % Languages.size()];
  LocalizeUtils::Switch(next.language);
  if (store) Guarded("language", [&] { store->SetString(LanguageKey, next.code); });
  RefreshTexts();
}

void MainManager::RefreshTexts() {
  if (localizer) localizer->Refresh();
  if (home) home->Refresh();
  if (settings) settings->Localize();
  if (pause) pause->Localize();
}

void MainManager::Start() {
  LoadProfile();
  isFirstOpen = userData.openGameCount == 0 && userData.playCount == 0;
  userData.openGameCount += 1;
  LoadLanguage();
  userData.lastTimeOpen = General::TimeManager::GetLocalDeviceTime2();
  SaveProfile();
  ButtonFocus::Create(engine().scene());
  gameObject().AddComponent<InterfaceSettings>(userData);
  if (options.level) {
    Build();
    PlayGame(options.level->first, options.level->second, false);
    return;
  }
  landing = &LandingScreen::Build(engine().scene());
  localizer = &gameObject().AddComponent<LocalizeManager>();
  localizer->Collect(landing->Page());
  landing->onLoad = [this] {
    Build();
    Platform::Weak<MainManager> self(this);
    StartRoutine([](Platform::Weak<MainManager> me) -> Platform::Routine {
      co_await Platform::WaitForSeconds{1.0f};
      if (auto* m = me.Get()) m->ShowPackSelection(nullptr, nullptr, -1);
    }(self));
  };
}

void MainManager::Build() {
  Platform::Engine& e = engine();
  flow = std::make_unique<LevelFlow>(e, userData);
  flow->SetSeed(options.seed);
  flow->SetRoutes({[this](const ResultInfo& r) { PauseGame(r); }, [this](const ResultInfo& r) { ShowResult(r); },
                   [this] { ToHome(nullptr, nullptr); }});
  SettingElementUI::Hooks hooks{[this] { SaveProfile(); }, [this] { NextLanguage(); },
                                [this](const std::string& bgm) { flow->Audio().UpdateBgMusic(bgm); },
                                [this] { flow->Audio().UpdateMusic(); }};
  Platform::GameObject& screens = flow->ScreenCanvas();
  home = &PackSelectionScreen::Build(screens, userData, &flow->Tutorial());
  settings = &SettingScreen::Build(screens, userData, hooks);
  pause = &PauseScreen::Build(screens, userData, hooks);
  Platform::GameObject& popups = flow->PopupCanvas();
  flow->Ui().Init(
      {home, settings, pause},
      {&CollectAllStarsPopup::Build(popups), &CompletingPackPopup::Build(popups), &RankUpPopup::Build(popups),
       &RankAchievementPopup::Build(popups), &QuitingPopup::Build(popups, [this] { Quit(); }),
       // No ad service: no video is ever ready, so no extra play is given.
       &WaitingDailyPopup::Build(popups, [](std::function<void()>) { return false; })});
  flow->Manager().UpdateSkin(std::clamp(userData.currentSkin, 0, std::max(0, GameConfigValues::TotalTileset - 1)));
}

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

void MainManager::Quit() {
  SaveProfile();
  engine().Quit();
}

void MainManager::ShowPackSelection(std::function<void()> onCompletePack, std::function<void()> onDailyPopup,
                                    int packId) {
  auto param = std::make_shared<PackSelectionScreenParam>(
      packId, std::move(onCompletePack), [this] { ShowSetting(); },
      [this](int p, int m, bool daily) { PlayGame(p, m, daily); },
      [this](const LevelInfo& info, std::function<void()> resume) { ShowRankUpPopup(info, std::move(resume)); },
      [this] {
        flow->Ui().ShowPopup<RankAchievementPopup>(std::make_shared<RankAchievementPopupParam>(userData.currentStar));
      },
      [this] { ShowCollectAllStarsPopup(); }, [this] { ShowWaitingDailyPopup(); }, [this] { return GetDailyMap(); },
      [this] { flow->Ui().ShowPopup<QuitingPopup>(nullptr); }, std::move(onDailyPopup));
  flow->Ui().Show<PackSelectionScreen>(param);
}

void MainManager::ShowSetting() {
  flow->Ui().Hide<PackSelectionScreen>();
  flow->Ui().Show<SettingScreen>(std::make_shared<SettingScreenParam>(
      [this] { flow->Ui().Show<PackSelectionScreen>(nullptr); }, [this](int step) { return ChangeSkin(step); }));
}

void MainManager::PlayGame(int packId, int mapId, bool isDaily) {
  currentPackId = packId;
  currentMapId = mapId;
  isCurrentDaily = isDaily;
  if (isDaily) Guarded("daily play", [this] { userData.PlayDaily(General::TimeManager::GetCurrentUnixDeviceTime()); });
  if (home) home->gameObject().SetActive(false);
  flow->PlayLevel(packId, mapId, isDaily);
}

void MainManager::PlayDaily() {
  flow->Ui().Hide<PackSelectionScreen>();
  const auto [pack, map] = GetDailyMap();
  PlayGame(pack, map, true);
}

std::pair<int, int> MainManager::GetRandomMap(int currentPack, int currentMap, Random& random) {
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

std::pair<int, int> MainManager::GetDailyMap() {
  std::pair<int, int> drawn{1, 1};
  for (int i = 0; i < DailyDraws; ++i) {
    drawn = GetRandomMap(userData.currentPack, userData.currentMap, Utils::Rand());
    if (!Database::IsInit()) break;
    try {
      Database::LoadMapDataOfPack(drawn.first);
    } catch (const std::exception& e) {
      ErrorLog(fmt::format("MainManager: the progress of pack {} cannot be read: {}", drawn.first, e.what()));
      continue;
    }
    const LevelData* record = Database::GetMapData(drawn.second);
    if (record && record->Star >= 2) break;
  }
  return drawn;
}

void MainManager::PauseGame(const ResultInfo& result) {
  flow->Ui().Hide<GamePlayScreen>();
  flow->Ui().Show<PauseScreen>(std::make_shared<PauseScreenParam>(
      [this] { ResumeGame(); }, result.isDaily, [this] { ReplayGame(); }, [this] { ToHome(nullptr, nullptr); },
      [this](int step) { return ChangeSkin(step); }));
}

void MainManager::ResumeGame() { flow->Ui().Show<GamePlayScreen>(std::make_shared<GamePlayScreenParam>()); }

void MainManager::ShowResult(const ResultInfo& result) {
  ++wins;
  userData.playCount += 1;
  SaveProfile();
  CalculateStar(result);
  const float left = flow->Screen().Info().CurrentScore();
  flow->Ui().ShowPopup<WinningPopup>(std::make_shared<WinningPopupParam>(
      [this] { ToHomeAfterWin(); }, [this] { ReplayGame(); }, [this] { NextGame(); }, result, isCurrentDaily, left));
}

void MainManager::CalculateStar(const ResultInfo& result) {
  int added = 0;
  if (result.isDaily) {
    added = result.star;
  } else if (Database::IsInit()) {
    const PackData* before = Database::GetPackData(result.packId);
    const int starsBefore = before ? before->TotalStar : 0;
    Database::SaveResult saved;
    const bool ok =
        Guarded("progress", [&] { saved = Database::SaveMapData(result.packId, result.mapId, result.star); });
    // A failed write keeps the new values in memory: the gain is read from them.
    if (!ok) {
      const PackData* after = Database::GetPackData(result.packId);
      saved.addedStar = std::max(0, (after ? after->TotalStar : 0) - starsBefore);
    }
    added = saved.addedStar;
    if (saved.isFullStars && added > 0) userData.SetFullStar();
  }
  if (!result.isDaily && result.packId == userData.currentPack) {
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
  if (added > 0) Guarded("profile", [&] { userData.AddStar(added); });
}

void MainManager::ReplayGame() { PlayGame(currentPackId, currentMapId, isCurrentDaily); }

bool MainManager::PackJustDone() { return userData.CheckNewPack() || std::exchange(allPacksDone, false); }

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

void MainManager::ToHome(std::function<void()> onCompletePack, std::function<void()> onDailyPopup) {
  flow->Manager().Clear();
  flow->Ui().Hide<GamePlayScreen>();
  ShowPackSelection(std::move(onCompletePack), std::move(onDailyPopup), isCurrentDaily ? -1 : currentPackId);
}

int MainManager::ChangeSkin(int step) {
  const int total = std::max(1, GameConfigValues::TotalTileset);
  const int skin = ((userData.currentSkin + step) % total + total) % total;
  userData.currentSkin = skin;
  flow->Manager().UpdateSkin(skin);
  return skin;
}

void MainManager::ShowRankUpPopup(const LevelInfo& info, std::function<void()> resume) {
  flow->Ui().ShowPopup<RankUpPopup>(std::make_shared<RankUpPopupParam>(info, std::move(resume)));
}

void MainManager::ShowCollectAllStarsPopup() {
  if (userData.CheckFullStars()) flow->Ui().ShowPopup<CollectAllStarsPopup>(nullptr);
}

void MainManager::ShowWaitingDailyPopup() {
  flow->Ui().ShowPopup<WaitingDailyPopup>(std::make_shared<WaitingDailyPopupParam>([this] { PlayDaily(); }));
}

void MainManager::ShowCompletePackPopup() {
  // The last shipped pack done: the profile stays on the last pack, so it is the current one.
  const bool allDone = userData.currentPack >= GameConfigValues::TotalPack &&
                       userData.currentMap >= GameConfigValues::GetTotalMapInPack(userData.currentPack);
  flow->Ui().ShowPopup<CompletingPackPopup>(std::make_shared<CompletingPackPopupParam>(allDone));
}

}  // namespace Mahjong
