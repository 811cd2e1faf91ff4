// The start of the app: the profile, the progress and the language loaded, then the game's objects
// built, at once for a level named on the command line, else one step a frame under the landing
// page while the first pictures decode on loader threads.
#include "app/MainManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "app/BaseUIMain.h"
#include "app/ButtonFocus.h"
#include "app/HouseAdScreens.h"
#include "app/InterfaceSettings.h"
#include "app/LandingScreen.h"
#include "app/Languages.h"
#include "app/LevelFlow.h"
#include "app/LocalizeManager.h"
#include "app/MessagePopup.h"
#include "app/PackSelectionScreen.h"
#include "app/PauseScreen.h"
#include "app/RankAchievementPopup.h"
#include "app/RatingPopup.h"
#include "app/SettingScreen.h"
#include "app/WaitingDailyPopup.h"
#include "base/Log.h"
#include "data/AppDataFolder.h"
#include "data/Database.h"
#include "data/GameConfig.h"
#include "data/KeyValueStore.h"
#include "data/UserData.h"
#include "data/WinSaves.h"
#include "gameplay/AudioManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/SkinManager.h"
#include "gameplay/TileSprites.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "services/GameServices.h"
#include "services/LocalizeUtils.h"
#include "services/TimeManager.h"
#include "services/TrackingManager.h"

namespace Mahjong {

using Localization::LocalizeUtils;

MainManager& MainManager::Create(Platform::Engine& engine, General::UserData& userData, Options options) {
  return engine.scene().CreateObject("MainManager").AddComponent<MainManager>(userData, std::move(options));
}

MainManager::MainManager(General::UserData& userData, Options options)
    : userData(userData), options(std::move(options)) {}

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
  if (Database::IsInit()) {
    // A win whose saves were cut short left stars in the pack records that the profile has not
    // counted yet.
    try {
      if (const int counted = ReconcileStars(userData); counted > 0)
        DebugLog(fmt::format("MainManager: {} stars of a save cut short are counted", counted));
    } catch (const std::exception& e) {
      ErrorLog(fmt::format("MainManager: the stars of the progress cannot be counted: {}", e.what()));
    }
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

void MainManager::Start() {
  LoadProfile();
  // The pictures the game opens with decode on loader threads while the rest is built.
  PrefetchArt();
  isFirstOpen = userData.openGameCount == 0 && userData.playCount == 0;
  userData.openGameCount += 1;
  LoadLanguage();
  const std::int64_t previousOpen = userData.lastTimeOpen;
  // Kept in memory now; written (flushed to the disk) once the first frame is out.
  userData.lastTimeOpen = General::TimeManager::GetLocalDeviceTime2();
  // The answers come on a later frame, maybe after this manager is gone.
  TrackingManager::Init([self = Platform::Weak<MainManager>(this), previousOpen](bool ok) {
    if (MainManager* me = self.Get()) me->CheckOpenGame(ok, previousOpen);
  });
  ButtonFocus::Create(engine().scene());
  gameObject().AddComponent<InterfaceSettings>(userData);
  if (options.level) {
    Build();
    PlayGame(options.level->first, options.level->second, false);
    // The profile and the services write their files (flushed to the disk): not in the level's
    // first frame. A routine started now would resume within this frame, so it waits for the next.
    StartRoutine([](Platform::Weak<MainManager> me, std::uint64_t first) -> Platform::Routine {
      co_await Platform::WaitUntil{[first] { return Platform::Engine::Current().time().frameCount > first; }};
      if (auto* m = me.Get()) {
        m->SaveProfile();
        m->StartServices();
      }
    }(Platform::Weak<MainManager>(this), engine().time().frameCount));
    return;
  }
  landing = &LandingScreen::Build(engine().scene());
  localizer = &gameObject().AddComponent<LocalizeManager>();
  localizer->Collect(landing->Page());
  landing->readyToLeave = [this] { return home && home->gameObject().ActiveSelf(); };
  StartRoutine(BuildWhileLanding());
}

void MainManager::PrefetchArt() {
  const int skin =
      userData.currentSkin >= 0 && userData.currentSkin < GameConfigValues::TotalTileset ? userData.currentSkin : 0;
  art = TileSprites::Prefetch(skin);
  for (std::string& path : SkinManager::Prefetch(skin)) art.push_back(std::move(path));
}

bool MainManager::ArtDecoded() const {
  return std::all_of(art.begin(), art.end(),
                     [this](const std::string& path) { return engine().assets().Decoded(path); });
}

Platform::Routine MainManager::BuildWhileLanding() {
  // Frames go on while the first pictures decode on their threads, then the game is built one
  // step a frame: no frame of the landing page waits for a decode or holds more than one step.
  std::vector<std::function<void()>> steps = BuildSteps();
  steps.emplace_back([this] {
    SaveProfile();
    StartServices();
  });
  const float total = static_cast<float>(steps.size() + 1);
  // With nothing drawn (null backend) no frame is kept smooth: the board's step waits for them.
  if (engine().graphics().Mode() != Platform::Backend::Null) {
    waitingForArt = true;
    co_await Platform::WaitUntil{[this] { return ArtDecoded(); }};
    waitingForArt = false;
  }
  landing->SetProgress(1 / total);
  for (size_t i = 0; i < steps.size(); ++i) {
    co_await Platform::NextFrame{};
    steps[i]();
    landing->SetProgress(static_cast<float>(i + 2) / total);
  }
  co_await Platform::WaitForSeconds{1.0f};
  ShowPackSelection(nullptr, nullptr, -1);
}

void MainManager::Build() {
  for (const auto& step : BuildSteps()) step();
}

std::vector<std::function<void()>> MainManager::BuildSteps() {
  std::vector<std::function<void()>> steps;
  steps.emplace_back([this] {
    flow = std::make_unique<LevelFlow>(engine(), userData);
    flow->SetSeed(options.seed);
    flow->SetRoutes({[this](const ResultInfo& r) { PauseGame(r); }, [this](const ResultInfo& r) { ShowResult(r); },
                     [this] { ToHome(nullptr, nullptr); }});
  });
  steps.emplace_back([this] { home = &PackSelectionScreen::Build(flow->ScreenCanvas(), userData, &flow->Tutorial()); });
  steps.emplace_back([this] {
    SettingElementUI::Hooks hooks{[this] { SaveProfile(); }, [this] { NextLanguage(); },
                                  [this](const std::string& bgm) { flow->Audio().UpdateBgMusic(bgm); },
                                  [this] { flow->Audio().UpdateMusic(); }};
    settings = &SettingScreen::Build(flow->ScreenCanvas(), userData, hooks);
    pause = &PauseScreen::Build(flow->ScreenCanvas(), userData, hooks);
  });
  steps.emplace_back([this] {
    Platform::GameObject& popups = flow->PopupCanvas();
    rating = &RatingPopup::Build(popups, userData, nullptr);
    std::vector<BasePopup*> popupList = {
        &CollectAllStarsPopup::Build(popups),
        &CompletingPackPopup::Build(popups),
        &RankUpPopup::Build(popups),
        &RankAchievementPopup::Build(popups),
        &QuitingPopup::Build(popups, [this] { Quit(); }),
        rating,
        &WaitingDailyPopup::Build(popups, [this](std::function<void()> onReward) { return ShowRewarded(onReward); })};
    houseAds = std::make_unique<HouseAdScreens>(flow->Ui(), popups, popupList);
    flow->Ui().Init({home, settings, pause}, popupList);
  });
  steps.emplace_back([this] {
    flow->Manager().UpdateSkin(std::clamp(userData.currentSkin, 0, std::max(0, GameConfigValues::TotalTileset - 1)));
  });
  return steps;
}

void MainManager::StartServices() {
  if (!store) return;
  try {
    services = std::make_unique<GameServices>(engine(), *store, EnsureAppDataFolder(),
                                              GameServices::Presenters{houseAds.get(), houseAds.get()});
    rating->SetReview(&services->Review());
    services->Start();
  } catch (const std::exception& ex) {
    ErrorLog(fmt::format("MainManager: the outside services cannot start: {}", ex.what()));
  }
}

}  // namespace Mahjong
