#pragma once
// The local notification service as the game uses it: a channel, notifications scheduled with
// explicit ids and an optional repeat, cancelling, the permission to post, and the notification
// that opened the app.

#include <cstdint>
#include <optional>
#include <string>

#include "data/LocalTime.h"

namespace Mahjong {

struct ScheduledNotification {
  int id = 0;
  std::string channel;
  std::string title;
  std::string text;
  General::LocalTime fireTime{};   // local date and time
  std::int64_t repeatSeconds = 0;  // 0: fires once
  std::string data;                // intent data handed back when it opens the app
  std::string smallIcon = "icon_small";
  std::string largeIcon = "icon_big";
};

struct OpenedNotification {
  int id = 0;
  std::string channel;
  std::string data;
};

class NotificationService {
 public:
  virtual ~NotificationService() = default;
  virtual void RegisterChannel(const std::string& id, const std::string& name, const std::string& description) = 0;
  // Replaces a scheduled notification of the same id.
  virtual void Schedule(const ScheduledNotification& notification) = 0;
  virtual void Cancel(int id) = 0;
  // Removes a shown notification from the tray.
  virtual void CancelDisplayed(int id) = 0;
  virtual void CancelAll() = 0;
  virtual bool HasPermission() const = 0;
  virtual void RequestPermission() = 0;
  // The notification that opened the app, handed out once.
  virtual std::optional<OpenedNotification> TakeOpenedBy() = 0;
};

}  // namespace Mahjong
