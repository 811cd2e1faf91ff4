#pragma once
// The desktop's notification service: the schedule is kept in "notifications.json" in the data
// folder, rewritten (atomically) on every change, so what a phone would post can be read there:
//   {"permission": BOOL,
//    "channels": [{"id","name","description"}],
//    "notifications": [{"id","channel","title","text","fireTime":"YYYY-MM-DDTHH:MM:SS" (local),
//                       "repeatSeconds","data","smallIcon","largeIcon"}],
//    "openedBy": {"id","channel","data"}}   (optional: the notification that opened the app)
// A change that leaves the schedule as it was saves nothing. A damaged file is logged and read
// as empty. Main thread only.

#include <filesystem>
#include <string>
#include <vector>

#include "services/NotificationService.h"

namespace Mahjong {

class FileNotificationService final : public NotificationService {
 public:
  static constexpr const char* FileName = "notifications.json";

  explicit FileNotificationService(std::filesystem::path dataFolder);

  void RegisterChannel(const std::string& id, const std::string& name, const std::string& description) override;
  void Schedule(const ScheduledNotification& notification) override;
  void Cancel(int id) override;
  void CancelDisplayed(int) override {}  // nothing is ever shown on a desktop
  void CancelAll() override;
  bool HasPermission() const override { return permission; }
  void RequestPermission() override;
  std::optional<OpenedNotification> TakeOpenedBy() override;

  // Scheduled notifications, ordered by id.
  const std::vector<ScheduledNotification>& Scheduled() const { return scheduled; }
  const std::filesystem::path& Path() const { return path; }

  // While held, changes are kept in memory; the release saves them at once, in one write (a
  // start makes several changes in one frame, and each write is flushed to the disk).
  void HoldSaves() { ++held; }
  void ReleaseSaves();

  static std::string FormatTime(General::LocalTime time);
  // Throws std::invalid_argument when the text is not "YYYY-MM-DDTHH:MM:SS".
  static General::LocalTime ParseTime(const std::string& text);

 private:
  struct Channel {
    std::string id, name, description;
  };
  void Save();

  std::filesystem::path path;
  bool permission = false;
  std::vector<Channel> channels;
  std::vector<ScheduledNotification> scheduled;
  std::optional<OpenedNotification> openedBy;
  std::string saved;  // the file's text as last written or read
  int held = 0;
};

}  // namespace Mahjong
