/*
 * Start runs in a fixed order: it loads the stored flag that RequestPermission tests, then cancels
 * both reminders and schedules them again, so each start pushes them back.
 */
#include "services/NotificationManager.h"

#include "base/Log.h"
#include "data/FileIO.h"
#include "data/KeyValueStore.h"
#include "services/LocalizeUtils.h"
#include "services/TimeManager.h"

namespace Mahjong {

NotificationManager::NotificationManager(NotificationService& service_, KeyValueStore& store_)
    : service(service_), store(store_) {}

void NotificationManager::Start() {
  playerRefValue = int(store.GetInt(PlayerRefKey, 0));
  RequestPermission();
  DebugLog("CancelAllNotifications");
  service.Cancel(FirstId);
  service.Cancel(FirstId + 1);
  SendNotification(FirstId, "notification_1", 1, 0);
  SendNotification(FirstId + 1, "notification_2", 2, 7);
}

void NotificationManager::RequestPermission() {
  WarningLog("Request Permission");
  // A permission that is already granted returns without setting the flag, so if it is withdrawn
  // later the player can still be asked.
  if (playerRefValue != 0 || service.HasPermission()) return;
  service.RequestPermission();
  playerRefValue = 1;
  // After a failed write the flag stays set for this run only.
  try {
    store.SetInt(PlayerRefKey, 1);
  } catch (const DataUtils::FileError& e) {
    ErrorLog(e.what());
  }
}

void NotificationManager::SendNotification(int id, const char* textKey, int days, int repeatDays) {
  DebugLog("SendNotification");
  ScheduledNotification n;
  n.id = id;
  n.channel = Channel;
  n.title = Title;
  n.text = Localization::LocalizeUtils::GetText(textKey);
  n.fireTime = General::TimeManager::GetLocalDeviceTime() + std::chrono::days{days};
  // Widened before multiplying: 7 days give 604800 seconds.
  n.repeatSeconds = std::int64_t(repeatDays) * 24 * 3600;
  service.Schedule(n);
}

}  // namespace Mahjong
