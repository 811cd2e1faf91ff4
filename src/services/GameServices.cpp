/*
 * Builds the game's ad, reminder and review services in order of dependence and ties them to the
 * engine, the store and the data folder. The constructor only connects them; Start then
 * initialises ads and starts both reminder managers. Several objects hold references to earlier
 * ones, so the order of the members in the class matters: they are destroyed in reverse, users
 * before what they use.
 */
#include "services/GameServices.h"

#include "base/Log.h"
#include "data/GameConfig.h"
#include "platform/Engine.h"
#include "services/AdmobManager.h"
#include "services/FileNotificationService.h"
#include "services/HouseAdService.h"
#include "services/HouseReviewService.h"
#include "services/LocalNotification.h"
#include "services/LocalizeUtils.h"
#include "services/NotificationManager.h"
#include "services/ReviewGame.h"

namespace Mahjong {

namespace {
GameServices*& Live() {
  static GameServices* live = nullptr;
  return live;
}

// A configuration that fails to load is logged and does not stop the services from being built;
// ReviewUrl is then used as it stands.
std::string ReviewUrl() {
  try {
    GameConfigValues::EnsureLoaded();
  } catch (const std::exception& e) {
    ErrorLog(e.what());
  }
  return GameConfigValues::ReviewUrl;
}
}  // namespace

LocalPushSettings GameServices::Reminders() {
  LocalPushSettings s;
  s.isDailyRecall = true;
  s.DailyRecallHour = 19;
  s.DailyRecallMessage = Localization::LocalizeUtils::GetText("notification_2");
  s.isMonthlyRecall = true;
  s.MonthlyRecallMessage = Localization::LocalizeUtils::GetText("notification_1");
  return s;
}

GameServices::GameServices(Platform::Engine& engine, KeyValueStore& store, const std::filesystem::path& dataFolder,
                           Presenters presenters) {
  const bool tablet = HouseAdService::LooksLikeTablet(engine.ScreenWidth(), engine.ScreenHeight(), engine.Dpi());
  houseAds =
      std::make_unique<HouseAdService>(AdScript::Load(dataFolder), AdUnits{}, presenters.ads, dataFolder, tablet);
  // The density is asked for at each call instead of being stored, through a reference to the
  // engine.
  admob = std::make_unique<AdmobManager>(*houseAds, store, [&engine] { return engine.Dpi(); });
  notifications = std::make_unique<FileNotificationService>(dataFolder);
  LocalNotification::SetService(notifications.get());
  startReminders = std::make_unique<NotificationManager>(*notifications, store);
  push = std::make_unique<LocalPushManager>(Reminders());
  push->Follow(engine.lifecycle());
  reviewService = std::make_unique<HouseReviewService>(ReviewUrl(), presenters.thankYou);
  review = std::make_unique<ReviewGame>(*reviewService);
  // The first instance stays the global one. A second neither replaces it nor takes over when it
  // goes.
  if (!Live()) Live() = this;
}

GameServices* GameServices::Instance() { return Live(); }

GameServices::~GameServices() {
  if (Live() == this) Live() = nullptr;
  // LocalNotification was given a plain pointer, so it is cleared before the members are freed,
  // unless another service has been set meanwhile.
  if (LocalNotification::Service() == notifications.get()) LocalNotification::SetService(nullptr);
}

void GameServices::Start() {
  admob->Init();
  // The start's reminder changes go to the disk in one save.
  struct Held {
    FileNotificationService& file;
    explicit Held(FileNotificationService& f) : file(f) { file.HoldSaves(); }
    // Runs on every way out of Start, exceptions included, so saves cannot stay held.
    ~Held() { file.ReleaseSaves(); }
  } held(*notifications);
  startReminders->Start();
  push->Start();
}

}  // namespace Mahjong
