#pragma once
// What the game has stored in a data folder, as JSON, read without writing or repairing
// anything: {"profile":{...},"packs":[{"id","completed","totalStar"}],"notifications":[...]},
// the last the reminders scheduled in notifications.json (as that file writes them). The profile's keys are
// the saved UserData field names; a missing or damaged profile shows the fresh values.

#include <filesystem>

#include <nlohmann/json.hpp>

#include "data/UserFile.h"

namespace Mahjong {

struct ProfileReport {
  General::DataUtils::LoadStatus profileStatus;
  nlohmann::ordered_json json;  // keys in the order written
};

// Throws DataUtils::FileError when a file exists but cannot be read.
ProfileReport ReadProfileReport(const std::filesystem::path& dataFolder);

}  // namespace Mahjong
