/*
 * Derives the player's file paths from the app's data folder, afresh on each call. Only
 * GetEventFolder checks its input and creates a folder; the event file helpers just append a name
 * to the folder they are given.
 */
#include "data/DataPaths.h"

#include <fmt/format.h>

#include <stdexcept>
#include <string>

#include "data/AppDataFolder.h"

namespace General {

std::filesystem::path Config::PersistentDataPath() { return Mahjong::AppDataFolder(); }

std::filesystem::path Config::DataFolderPath() { return PersistentDataPath() / RootDataFolder; }

std::filesystem::path Config::LocalDataPath() { return DataFolderPath() / "data"; }

std::filesystem::path Config::PackListPath() { return DataFolderPath() / "pList"; }

// Pack 3 gives dat/p3. Database::ReconcilePacks turns such names back into pack numbers, so a
// change of the pattern must be made there as well.
std::filesystem::path Config::LevelListPath(int packId) { return DataFolderPath() / fmt::format("p{0}", packId); }

std::filesystem::path Config::GetEventFolder(std::string_view eventName) {
  // The explicit length 3 keeps the null character in the set; without it the view would end after
  // the backslash.
  if (eventName.empty() || eventName == "." || eventName == ".." ||
      eventName.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos)
    throw std::invalid_argument(fmt::format("\"{}\" is not a valid event name", eventName));
  auto folder = DataFolderPath() / std::string(eventName);
  std::filesystem::create_directories(folder);
  return folder;
}

std::filesystem::path Config::GetEventDataPath(const std::filesystem::path& folder, int mapIdx) {
  return folder / fmt::format("{0}.bytes", mapIdx);
}

std::filesystem::path Config::GetEventPackDataPath(const std::filesystem::path& folder) {
  return folder / fmt::format("{0}.bytes", EventPackDataName);
}

std::filesystem::path Config::GetEventPackBgPath(const std::filesystem::path& folder) {
  return folder / EventPackBgName;
}

}  // namespace General
