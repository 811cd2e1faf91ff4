/*
 * Schedules reminders when the app goes to the background and cancels them when it returns. Start
 * notes the time the list entries count from and delays Init, which sets up the channel. Follow
 * ties OnBackground and OnForeground to the app's lifecycle events. NotifiInThisSession, a static
 * shared by all managers, stops a second round of scheduling until the app returns.
 */
#include "services/LocalPushManager.h"

#include "base/Log.h"
#include "gameplay/Async.h"
#include "services/LocalNotification.h"
#include "services/TimeManager.h"

namespace Mahjong {

using namespace std::chrono;

namespace {
LocalPushManager*& Live() {
  static LocalPushManager* live = nullptr;
  return live;
}

// The table is indexed by TimeType, so its order must match the enum. Fractions of a unit count:
// 1.5 with Hour gives 5400 seconds, and any part of a second is cut off.
seconds Span(const LocalPushData& entry) {
  constexpr double unit[] = {1, 60, 3600, 86400};
  return seconds{std::int64_t(double(entry.time) * unit[int(entry.type)])};
}
}  // namespace

LocalPushManager::LocalPushManager(LocalPushSettings settings_) : settings(std::move(settings_)) {
  if (!Live()) Live() = this;
}

LocalPushManager::~LocalPushManager() {
  if (lifecycle) lifecycle->Changed.Leave(listener);
  // A later manager never became the live one, so its end must leave the instance and the handler
  // in place.
  if (Live() == this) {
    Live() = nullptr;
    LocalNotification::OnNotificationOpened = nullptr;
  }
}

LocalPushManager* LocalPushManager::Instance() { return Live(); }

void LocalPushManager::Start() {
  dateTime = General::TimeManager::GetLocalDeviceTime();
  NotifiInThisSession = false;
  std::weak_ptr<bool> weak = alive;
  // When the timed call is refused, Init runs at once. If Init was called by hand before the timer
  // fires, `inited` makes the timer's call do nothing.
  if (!Async::Call(
          [this, weak] {
            if (weak.lock()) Init();
          },
          1.f))
    Init();
}

void LocalPushManager::Init() {
  if (inited) return;
  inited = true;
  // Set before LocalNotification::Init, which may hand over the opened notification straight away.
  LocalNotification::OnNotificationOpened = [](const OpenedNotification& n) {
    LocalNotification::CancelDisplayedNotification(n.id);
  };
  LocalNotification::Init(settings.notificationChannel, "Default Channel", "Generic notifications");
  CancelOwn();
}

void LocalPushManager::Follow(Platform::AppLifecycle& lifecycle_) {
  // Leaves the lifecycle followed before, so that one change is not handled twice.
  if (lifecycle) lifecycle->Changed.Leave(listener);
  lifecycle = &lifecycle_;
  listener = lifecycle->Changed.Join(
      [this](Platform::AppState state) { state == Platform::AppState::Background ? OnBackground() : OnForeground(); });
}

void LocalPushManager::OnBackground() {
  if (NotifiInThisSession) return;
  NotifiInThisSession = true;
  CreateDailyNotifications();
}

void LocalPushManager::OnForeground() {
  LocalNotification::OnApplicationEnter();
  NotifiInThisSession = false;
  CancelOwn();
}

void LocalPushManager::CancelOwn() {
  DebugLog("CancelAllNotifications");
  // Ids run in list order, then monthly, then daily: with 3 entries, 100 to 102, 103 and 104. The
  // two recall ids are cancelled even when those recalls are off.
  const int count = int(settings.listData.size()) + 2;
  for (int id = FirstId; id < FirstId + count; ++id) LocalNotification::CancelNotification(id);
}

void LocalPushManager::CreateDailyNotifications() {
  const General::LocalTime now = General::TimeManager::GetLocalDeviceTime();
  const int n = int(settings.listData.size());
  for (int i = 0; i < n; ++i) {
    const auto& entry = settings.listData[std::size_t(i)];
    const General::LocalTime at = dateTime + Span(entry);
    // Entries count from the start time, so one due 60 s after it is skipped when the app goes to
    // the background at 90 s.
    if (at > now)
      LocalNotification::CreateNotification(FirstId + i, settings.notificationTitle, entry.text, at, "", false);
  }
  const local_days today = floor<days>(now);
  if (settings.isMonthlyRecall) {
    const year_month_day date{today};
    // Month arithmetic carries into the year: from December it gives January of the next year. The
    // recall falls at midnight on the 1st.
    const year_month next = year_month{date.year(), date.month()} + months{1};
    LocalNotification::CreateNotification(FirstId + n, settings.notificationTitle, settings.MonthlyRecallMessage,
                                          General::LocalTime{local_days{next / 1}}, "", false);
  }
  if (settings.isDailyRecall) {
    // The first recall is tomorrow even if the hour is still ahead today, so nobody is reminded on
    // a day they have played.
    const General::LocalTime at = today + days{1} + hours{settings.DailyRecallHour};
    LocalNotification::CreateNotification(FirstId + n + 1, settings.notificationTitle, settings.DailyRecallMessage, at,
                                          "", true);
  }
}

}  // namespace Mahjong
