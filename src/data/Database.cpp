#include "data/Database.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "base/Log.h"
#include "board/Config.h"
#include "data/DataPaths.h"
#include "data/EventFile.h"
#include "data/GameConfig.h"
#include "data/ProgressFile.h"

namespace Mahjong {

void Database::Init() {
  if (isInit) return;
  DataFolderPath = General::Config::DataFolderPath();
  PackPath = General::Config::PackListPath();
  std::filesystem::create_directories(DataFolderPath);
  packs = DataUtils::LoadPackList(PackPath);
  isInit = true;
}

void Database::Clear() {
  isInit = false;
  packs.clear();
  levels.reset();
  levelsPackId = 0;
  eventPack.reset();
}

void Database::LoadEventPacks(std::string_view currentEvent) {
  if (currentEvent.empty()) return;
  try {
    const auto folder = General::Config::GetEventFolder(currentEvent);
    eventPack = DataUtils::GetEventData(folder);
    if (!eventPack) return;
    eventPack->name = std::string(currentEvent);
    const auto bg = General::Config::GetEventPackBgPath(folder);
    eventPack->bg = std::filesystem::is_regular_file(bg) ? bg : std::filesystem::path{};
  } catch (const std::exception& e) {
    eventPack.reset();
    ErrorLog(fmt::format("Event \"{}\" not loaded: {}", currentEvent, e.what()));
  }
}

int Database::LoadMapDataOfPack(int packId) {
  levels = DataUtils::LoadLevelList(General::Config::LevelListPath(packId));
  levelsPackId = packId;
  int highest = 0;
  for (const auto& [id, level] : *levels) highest = std::max(highest, id);
  return highest;
}

const PackData* Database::GetPackData(int packId) { return packs.Find(packId); }

const LevelData* Database::GetMapData(int mapId) { return levels ? levels->Find(mapId) : nullptr; }

Database::SaveResult Database::SaveMapData(int packId, int mapId, int currentStar) {
  if (packId == Config::EventPackId) return SaveEventMapData(mapId, currentStar);
  Init();
  const int mapsInPack = GameConfigValues::GetTotalMapInPack(packId);  // may load the settings: before any write
  // Writing the maps of another pack into this pack's file would corrupt it.
  if (!levels || levelsPackId != packId) LoadMapDataOfPack(packId);

  const auto starsOf = [](const LevelList& list) {
    int sum = 0;
    for (const auto& [id, record] : list) sum += std::max(record.Star, 0);
    return sum;
  };
  // Without a pack record (a first win, or a pack list lost to damage) the gain is measured
  // from the maps' stars before this win, so a lost pack list does not count old stars again.
  const int sumBefore = starsOf(*levels);
  LevelData& level = (*levels)[mapId];
  level.Refresh(mapId, std::max(level.Star, currentStar), level.FinishedCount + 1);
  DataUtils::SaveLevelList(*levels, General::Config::LevelListPath(packId));

  const int count = int(levels->size());
  const int sum = starsOf(*levels);
  SaveResult result;
  result.isFullStars = sum == mapsInPack * Config::TotalStarPerMap;
  PackData* pack = packs.Find(packId);
  // Never negative: a damaged level list must not take stars from the player's total.
  result.addedStar = std::max(0, sum - (pack ? pack->TotalStar : sumBefore));
  if (pack)
    pack->Refresh(packId, count, sum);
  else
    packs.Add(packId, PackData(packId, count, sum));
  DataUtils::SavePackList(packs, PackPath);
  return result;
}

Database::SaveResult Database::SaveEventMapData(int mapId, int currentStar) {
  if (!eventPack) throw std::logic_error("SaveMapData of the event pack without a loaded event");
  EventLevelData* level = eventPack->levels.Find(mapId);
  if (!level) throw std::invalid_argument(fmt::format("event \"{}\" has no map {}", eventPack->name, mapId));
  SaveResult result;
  if (level->star < currentStar) {
    result.addedStar = currentStar - level->star;
    level->star = currentStar;
  }
  level->finishedCount += 1;
  const auto folder = General::Config::GetEventFolder(eventPack->name);
  DataUtils::SaveEventLevel(*level, level->star, General::Config::GetEventDataPath(folder, mapId));

  int sum = 0;
  for (const auto& [id, map] : eventPack->levels) sum += map.star;
  result.isFullStars = sum == int(eventPack->levels.size()) * Config::TotalStarPerMap;
  if (mapId == eventPack->currentMap) eventPack->currentMap += 1;
  eventPack->totalStars = sum;
  DataUtils::SaveEventPack(*eventPack, General::Config::GetEventPackDataPath(folder));
  return result;
}

}  // namespace Mahjong
