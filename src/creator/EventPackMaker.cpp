/*
 * Builds an event pack in two passes over the maps. The first loads each map and collects the star
 * table, so an unreadable map stops the run before the folder is created. The second writes the
 * event maps, each made with the complete table, and the pack file follows last.
 */
#include "creator/EventPackMaker.h"

#include <fmt/format.h>

#include <span>
#include <string>

#include "data/DataPaths.h"
#include "data/EventFile.h"
#include "data/FileIO.h"
#include "data/MapFile.h"

namespace Mahjong {

int MakeEventPack(const std::vector<std::filesystem::path>& maps, const std::filesystem::path& folder) {
  std::string stars = "map,star1,star2,star3,max\n";
  for (size_t i = 0; i < maps.size(); ++i) {
    const MapData map = DataUtils::LoadMap(maps[i]);
    const int max = map.timeLimit > 0 ? map.timeLimit : map.star3;
    stars += fmt::format("{},{},{},{},{}\n", i + 1, map.star1, map.star2, map.star3, max);
  }
  std::filesystem::create_directories(folder);
  for (size_t i = 0; i < maps.size(); ++i) {
    // Ids count from 1, matching the first column of the star table.
    const int id = static_cast<int>(i) + 1;
    const auto bytes = DataUtils::GetEventMap(id, stars, maps[i]);
    DataUtils::WriteToFile(General::Config::GetEventDataPath(folder, id), std::span<const uint8_t>(bytes));
  }
  EventPackData pack;
  pack.currentMap = 1;
  DataUtils::SaveEventPack(pack, General::Config::GetEventPackDataPath(folder));
  return static_cast<int>(maps.size());
}

}  // namespace Mahjong
