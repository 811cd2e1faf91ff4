/*
 * Keeps reminders, channels, the permission and the notification that opened the app in memory,
 * mirrored in a JSON file. The constructor reads the file once; after that memory leads and each
 * changing method ends in Save. Save writes the whole state again, but only if its text differs
 * from the text last read or written. Between HoldSaves and the matching ReleaseSaves it does
 * nothing, so several changes can share one write.
 */
#include "services/FileNotificationService.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "base/Log.h"
#include "data/FileIO.h"

namespace Mahjong {

using namespace std::chrono;

std::string FileNotificationService::FormatTime(General::LocalTime time) {
  // floor rounds towards the past, so the time of day stays between 0 and 24 hours even for dates
  // before 1970.
  const auto day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss clock{time - day};
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", int(date.year()), unsigned(date.month()),
                     unsigned(date.day()), clock.hours().count(), clock.minutes().count(), clock.seconds().count());
}

General::LocalTime FileNotificationService::ParseTime(const std::string& text) {
  int y, mo, d, h, mi, s;
  char tail;
  // The seventh conversion catches trailing text: "2024-05-01T19:00:00" gives 6 and passes, while
  // the same text with a "Z" after it gives 7 and is refused.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6)
    throw std::invalid_argument("not a local time: " + text);
  const year_month_day date{year{y}, month(unsigned(mo)), day(unsigned(d))};
  // date.ok() knows the length of each month, so 2023-02-30 is refused. The tests below zero are
  // needed because %2d also reads "-1".
  if (!date.ok() || h > 23 || mi > 59 || s > 59 || h < 0 || mi < 0 || s < 0)
    throw std::invalid_argument("not a local time: " + text);
  return local_days{date} + hours{h} + minutes{mi} + seconds{s};
}

FileNotificationService::FileNotificationService(std::filesystem::path dataFolder)
    : path(std::move(dataFolder) / FileName) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return;
  try {
    const auto bytes = DataUtils::LoadFile(path);
    // Kept as the raw text, so a first Save that produces the same bytes leaves the file alone.
    saved.assign(bytes.begin(), bytes.end());
    const auto json = nlohmann::json::parse(bytes.begin(), bytes.end());
    permission = json.value("permission", false);
    for (const auto& c : json.value("channels", nlohmann::json::array()))
      channels.push_back({c.at("id"), c.at("name"), c.at("description")});
    for (const auto& n : json.value("notifications", nlohmann::json::array())) {
      ScheduledNotification s;
      s.id = n.at("id");
      s.channel = n.at("channel");
      s.title = n.at("title");
      s.text = n.at("text");
      s.fireTime = ParseTime(n.at("fireTime"));
      s.repeatSeconds = n.value("repeatSeconds", std::int64_t{0});
      s.data = n.value("data", "");
      s.smallIcon = n.value("smallIcon", s.smallIcon);
      s.largeIcon = n.value("largeIcon", s.largeIcon);
      scheduled.push_back(std::move(s));
    }
    if (const auto opened = json.find("openedBy"); opened != json.end() && opened->is_object())
      openedBy = OpenedNotification{opened->at("id"), opened->value("channel", ""), opened->value("data", "")};
  } catch (const std::exception& e) {
    ErrorLog(fmt::format("{}: {}; no notification is scheduled", path.string(), e.what()));
    // An error can strike halfway through the lists, so everything read so far is dropped. With
    // saved empty, the next Save is sure to write.
    permission = false;
    channels.clear();
    scheduled.clear();
    openedBy.reset();
    saved.clear();
  }
}

// Holds nest: after two HoldSaves only the second release saves. A release without a hold is
// ignored.
void FileNotificationService::ReleaseSaves() {
  if (held > 0 && --held == 0) Save();
}

void FileNotificationService::Save() {
  if (held > 0) return;
  nlohmann::ordered_json json;
  json["permission"] = permission;
  json["channels"] = nlohmann::ordered_json::array();
  for (const auto& c : channels)
    json["channels"].push_back({{"id", c.id}, {"name", c.name}, {"description", c.description}});
  json["notifications"] = nlohmann::ordered_json::array();
  for (const auto& n : scheduled) {
    nlohmann::ordered_json item;
    item["id"] = n.id;
    item["channel"] = n.channel;
    item["title"] = n.title;
    item["text"] = n.text;
    item["fireTime"] = FormatTime(n.fireTime);
    item["repeatSeconds"] = n.repeatSeconds;
    item["data"] = n.data;
    item["smallIcon"] = n.smallIcon;
    item["largeIcon"] = n.largeIcon;
    json["notifications"].push_back(std::move(item));
  }
  if (openedBy) json["openedBy"] = {{"id", openedBy->id}, {"channel", openedBy->channel}, {"data", openedBy->data}};
  std::string text = json.dump(2) + "\n";
  if (text == saved) return;
  try {
    DataUtils::WriteToFile(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    // Updated only once the write has succeeded, so after a failure the next Save tries again even
    // if nothing has changed since.
    saved = std::move(text);
  } catch (const std::exception& e) {
    ErrorLog(e.what());  // the schedule lives on in memory
  }
}

void FileNotificationService::RegisterChannel(const std::string& id, const std::string& name,
                                              const std::string& description) {
  // A known id is replaced and moves to the end: with channels a and b, registering a again leaves
  // b, a.
  std::erase_if(channels, [&](const Channel& c) { return c.id == id; });
  channels.push_back({id, name, description});
  Save();
}

void FileNotificationService::Schedule(const ScheduledNotification& notification) {
  std::erase_if(scheduled, [&](const ScheduledNotification& n) { return n.id == notification.id; });
  // Finds the first id not below the new one, so 5 goes between 2 and 7. This relies on the list
  // already being sorted by id.
  const auto at = std::lower_bound(scheduled.begin(), scheduled.end(), notification.id,
                                   [](const ScheduledNotification& n, int id) { return n.id < id; });
  scheduled.insert(at, notification);
  Save();
}

void FileNotificationService::Cancel(int id) {
  // An id that is not scheduled erases nothing and skips the save.
  if (std::erase_if(scheduled, [&](const ScheduledNotification& n) { return n.id == id; })) Save();
}

void FileNotificationService::CancelAll() {
  scheduled.clear();
  Save();
}

void FileNotificationService::RequestPermission() {
  permission = true;  // a desktop always lets the game keep its reminders
  Save();
}

std::optional<OpenedNotification> FileNotificationService::TakeOpenedBy() {
  auto opened = std::move(openedBy);
  // A moved-from optional still counts as holding a value, so it must be reset; otherwise Save
  // would write openedBy again and a later call would return it again.
  openedBy.reset();
  if (opened) Save();
  return opened;
}

}  // namespace Mahjong
