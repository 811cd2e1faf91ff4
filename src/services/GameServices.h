#pragma once
// The outside services of one run of the game, as a desktop has them: house ads scripted by
// ads.json, reminders kept in notifications.json, the review flow with its thank-you card, and the
// managers the game talks to (ads and pacing, the two reminder components, the review routine).
// The reminders follow the window's focus. Main thread only; made once the engine runs.

#include <filesystem>
#include <memory>

#include "services/LocalPushManager.h"

namespace Platform {
class Engine;
}

namespace Mahjong {

class AdmobManager;
class FileNotificationService;
class HouseAdPresenter;
class HouseAdService;
class HouseReviewService;
class KeyValueStore;
class NotificationManager;
class ReviewGame;
class ThankYouPresenter;

class GameServices {
 public:
  struct Presenters {
    HouseAdPresenter* ads = nullptr;        // null: every ad fails to display
    ThankYouPresenter* thankYou = nullptr;  // null: the review flow ends at once
  };

  // store and the presenters must outlive the services; so must the engine.
  GameServices(Platform::Engine& engine, KeyValueStore& store, const std::filesystem::path& dataFolder,
               Presenters presenters);
  ~GameServices();
  GameServices(const GameServices&) = delete;
  GameServices& operator=(const GameServices&) = delete;

  // The start-up work: the ad service starts, the start reminders are scheduled, the background
  // reminders are set up.
  void Start();

  AdmobManager& Ads() { return *admob; }
  ReviewGame& Review() { return *review; }
  FileNotificationService& Notifications() { return *notifications; }
  HouseAdService& HouseAds() { return *houseAds; }

  // The reminders scheduled at going to the background: a daily recall at 19:00 and a monthly
  // one, with the texts of "notification_2" and "notification_1".
  static LocalPushSettings Reminders();

 private:
  std::unique_ptr<HouseAdService> houseAds;
  std::unique_ptr<AdmobManager> admob;
  std::unique_ptr<FileNotificationService> notifications;
  std::unique_ptr<NotificationManager> startReminders;
  std::unique_ptr<LocalPushManager> push;
  std::unique_ptr<HouseReviewService> reviewService;
  std::unique_ptr<ReviewGame> review;
};

}  // namespace Mahjong
