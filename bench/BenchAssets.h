#pragma once
// Asset folders for the game's benchmarks, made in a scratch folder of the process: the
// generated art and the shipped config and texts as links, with the benchmark's own maps.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "board/TileData.h"
#include "data/MapFile.h"

namespace Lumora::Bench {

// Links what the game reads beside its packs into `to`; with shippedPacks the shipped packs too.
inline void LinkAssetFolders(const std::filesystem::path& to, bool shippedPacks) {
  namespace fs = std::filesystem;
  fs::create_directories(to);
  const fs::path gen = fs::path(LUMORA_BINARY_DIR) / "assets-gen";
  const fs::path shipped = fs::path(LUMORA_SOURCE_DIR) / "assets";
  for (const char* e : {"Tilesets", "Skins", "Sounds", "BGM", "UI", "MapIcons"})
    fs::create_directory_symlink(gen / e, to / e);
  for (const char* e : {"Config", "Localization"}) fs::create_directory_symlink(shipped / e, to / e);
  if (shippedPacks) fs::create_directory_symlink(shipped / "Packs", to / "Packs");
}

// A fresh scratch folder for the benchmark `name` of this process.
inline std::filesystem::path ScratchFolder(const std::string& name) {
  const auto dir = std::filesystem::temp_directory_path() / ("lumora_bench_" + name + "_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  return dir;
}

// An asset folder whose pack 1 map `mapId` holds `tiles`, with a star line for maps 1 to mapId.
inline std::filesystem::path OneMapAssets(const std::string& name, int mapId,
                                          const std::vector<Mahjong::TileData>& tiles) {
  const std::filesystem::path dir = ScratchFolder(name);
  const std::filesystem::path pack = dir / "Packs" / "1";
  std::filesystem::create_directories(pack);
  LinkAssetFolders(dir, false);
  Mahjong::ExtraMapInfo info;
  info.mapId = mapId;
  Mahjong::DataUtils::SaveTiles(pack / std::to_string(mapId), info, std::span<const Mahjong::TileData>(tiles));
  std::string stars = "map,star1,star2,star3,max\n";
  for (int m = 1; m <= mapId; ++m) stars += std::to_string(m) + ",100,300,500,900\n";
  std::FILE* f = std::fopen((pack / "star").c_str(), "w");
  std::fputs(stars.c_str(), f);
  std::fclose(f);
  return dir;
}

}  // namespace Lumora::Bench
