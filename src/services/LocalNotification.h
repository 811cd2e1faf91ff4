#pragma once
// The notification service as LocalPushManager reaches it: the channel, scheduling with an
// explicit id, cancelling, and handing on the notification that opened the app. Main thread only.

#include <functional>
#include <string>

#include "services/NotificationService.h"

namespace Mahjong {

class LocalNotification {
 public:
  // The service in use; null: every call does nothing.
  static void SetService(NotificationService* service);
  static NotificationService* Service();

  // Remembers the channel (also as currentChannel), then NotifyLastNotification.
  static void Init(const std::string& id, const std::string& name, const std::string& description);
  // Registers the channel; when the app was opened from a notification, hands it to
  // OnNotificationOpened.
  static void NotifyLastNotification(const std::string& id, const std::string& name, const std::string& description);
  // Coming back to the front: NotifyLastNotification with the remembered channel, once the
  // push manager is set up.
  static void OnApplicationEnter();
  // isLoop: repeats every day.
  static void CreateNotification(int id, const std::string& title, const std::string& content,
                                 General::LocalTime pushTime, const std::string& data, bool isLoop);
  static void CancelDisplayedNotification(int id);
  static void CancelNotification(int id);

  static inline std::function<void(const OpenedNotification&)> OnNotificationOpened;
  static inline std::string currentChannel;

 private:
  static inline std::string channelId, channelName, channelDescription;
};

}  // namespace Mahjong
