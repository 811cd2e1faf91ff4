#pragma once
// Where the player's files live inside the app's private data folder (persistent):
//   persistent/dat/data      the profile
//   persistent/dat/pList     the pack list;  persistent/dat/p{n}  the level list of pack n
//   persistent/dat/{event}/  an event pack: {m}.bytes per map, xx.bytes, bg.png

#include <array>
#include <filesystem>
#include <string_view>

namespace General {

struct Config {
  static constexpr const char* RootDataFolder = "dat";
  static constexpr const char* EventPackDataName = "xx";
  static constexpr const char* EventPackBgName = "bg.png";
  static constexpr std::array<int, 2> EventBgSize{944, 248};

  // The app's private data folder (Mahjong::AppDataFolder); not created here.
  static std::filesystem::path PersistentDataPath();
  // persistent/dat.
  static std::filesystem::path DataFolderPath();
  // The profile file, persistent/dat/data.
  static std::filesystem::path LocalDataPath();
  // persistent/dat/pList and persistent/dat/p{packId}.
  static std::filesystem::path PackListPath();
  static std::filesystem::path LevelListPath(int packId);

  // persistent/dat/{eventName}, created when missing. The name comes from the profile, so it
  // must be one plain folder name: std::invalid_argument for an empty name, "." or "..", or a
  // name holding a path separator.
  static std::filesystem::path GetEventFolder(std::string_view eventName);
  static std::filesystem::path GetEventDataPath(const std::filesystem::path& folder, int mapIdx);
  static std::filesystem::path GetEventPackDataPath(const std::filesystem::path& folder);
  static std::filesystem::path GetEventPackBgPath(const std::filesystem::path& folder);
};

}  // namespace General
