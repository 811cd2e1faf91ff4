#pragma once
// Reminders scheduled when the app goes to the background and cleared when it comes back: a
// list of reminders relative to the start time, an optional monthly and an optional daily
// recall. Its ids start at FirstId, apart from NotificationManager's, and it cancels only its
// own, so the two never remove each other's reminders. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "data/LocalTime.h"
#include "platform/AppLifecycle.h"

namespace Mahjong {

enum class TimeType { Second = 0, Min = 1, Hour = 2, Day = 3 };

struct LocalPushData {
  float time = 0;
  TimeType type = TimeType::Day;
  std::string text;
};

struct LocalPushSettings {
  std::vector<LocalPushData> listData;
  bool isMonthlyRecall = false;
  std::string MonthlyRecallMessage;
  bool isDailyRecall = false;
  std::string DailyRecallMessage;
  int DailyRecallHour = 19;
  std::string notificationChannel = "lumora_reminders";
  std::string notificationTitle = "Lumora";
};

class LocalPushManager {
 public:
  static constexpr int FirstId = 100;

  explicit LocalPushManager(LocalPushSettings settings);
  ~LocalPushManager();
  LocalPushManager(const LocalPushManager&) = delete;
  LocalPushManager& operator=(const LocalPushManager&) = delete;

  // The first live manager, or null.
  static LocalPushManager* Instance();

  // The first frame: notes the start time, clears NotifiInThisSession and sets the channel up
  // 1 s later (timed call).
  void Start();
  // Once: the channel, the opened-notification hand-over, and the reminders of earlier runs
  // cancelled.
  void Init();
  bool Inited() const { return inited; }
  // Schedules the reminders once per stay in the background.
  void OnBackground();
  // Clears this manager's reminders.
  void OnForeground();
  // Follows the window's focus from now on; the lifecycle must outlive this manager.
  void Follow(Platform::AppLifecycle& lifecycle);

  const LocalPushSettings& Settings() const { return settings; }
  General::LocalTime StartTime() const { return dateTime; }

  static inline bool NotifiInThisSession = false;

 private:
  void CreateDailyNotifications();
  void CancelOwn();

  LocalPushSettings settings;
  General::LocalTime dateTime{};
  bool inited = false;
  Platform::AppLifecycle* lifecycle = nullptr;
  Platform::Event<Platform::AppState>::Id listener = 0;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Mahjong
