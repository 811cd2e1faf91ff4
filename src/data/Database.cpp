/*
 * Holds the pack totals, the level list of one pack at a time and at most one event pack, and
 * writes wins to disk. A normal win updates the level list first and then the pack record computed
 * from it; a win in the event pack takes its own path with its own files. ReconcilePacks goes the
 * other way at need and raises pack records from the level files found on disk. SaveMapData for
 * normal packs and ReconcilePacks call Init themselves, while GetPackData sees only what is
 * already loaded.
 */
#include "data/Database.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <system_error>

#include "base/Log.h"
#include "board/Config.h"
#include "data/DataPaths.h"
#include "data/EventFile.h"
#include "data/GameConfig.h"
#include "data/ProgressFile.h"
#include "data/ValueRange.h"

namespace Mahjong {

void Database::Init() {
  if (isInit) return;
  DataFolderPath = General::Config::DataFolderPath();
  PackPath = General::Config::PackListPath();
  std::filesystem::create_directories(DataFolderPath);
  packs = DataUtils::LoadPackList(PackPath);
  // Set last, so an Init that throws is tried again in full by the next call.
  isInit = true;
}

// Forgets only what is in memory; the files stay, and the next Init reads the pack list again.
void Database::Clear() {
  isInit = false;
  packs.clear();
  levels.reset();
  levelsPackId = 0;
  eventPack.reset();
}

void Database::LoadEventPacks(std::string_view currentEvent) {
  // An empty name leaves an event loaded earlier in place.
  if (currentEvent.empty()) return;
  try {
    const auto folder = General::Config::GetEventFolder(currentEvent);
    eventPack = DataUtils::GetEventData(folder);
    if (!eventPack) return;
    eventPack->name = std::string(currentEvent);
    const auto bg = General::Config::GetEventPackBgPath(folder);
    eventPack->bg = std::filesystem::is_regular_file(bg) ? bg : std::filesystem::path{};
  } catch (const std::exception& e) {
    // A broken event is logged and dropped instead of stopping the caller; eventPack is then
    // empty, and saving an event win throws.
    eventPack.reset();
    ErrorLog(fmt::format("Event \"{}\" not loaded: {}", currentEvent, e.what()));
  }
}

int Database::LoadMapDataOfPack(int packId) {
  // If loading throws, levels and levelsPackId both keep their former values and still belong
  // together.
  levels = DataUtils::LoadLevelList(General::Config::LevelListPath(packId));
  levelsPackId = packId;
  // The result is the highest map id in the list, or 0 when no id is above 0.
  int highest = 0;
  for (const auto& [id, level] : *levels) highest = std::max(highest, id);
  return highest;
}

const PackData* Database::GetPackData(int packId) { return packs.Find(packId); }

// Looks in whichever pack was loaded last; the caller must have loaded the right one.
const LevelData* Database::GetMapData(int mapId) { return levels ? levels->Find(mapId) : nullptr; }

Database::SaveResult Database::SaveMapData(int packId, int mapId, int currentStar) {
  if (packId == Config::EventPackId) return SaveEventMapData(mapId, currentStar);
  Init();
  const int mapsInPack = GameConfigValues::GetTotalMapInPack(packId);  // may load the settings: before any write
  // Writing the maps of another pack into this pack's file would corrupt it.
  if (!levels || levelsPackId != packId) LoadMapDataOfPack(packId);

  currentStar = std::clamp(currentStar, 0, Config::TotalStarPerMap);
  // Each record is clamped before it is added, so one damaged value cannot distort the sum, and
  // the 64-bit sum cannot overflow on the way.
  const auto starsOf = [](const LevelList& list) {
    std::int64_t sum = 0;
    for (const auto& [id, record] : list) sum += std::clamp(record.Star, 0, Config::TotalStarPerMap);
    return DataUtils::SaturatingInt(sum);
  };
  // Without a pack record (a first win, or a pack list lost to damage) the gain is measured
  // from the maps' stars before this win, so a lost pack list does not count old stars again.
  const int sumBefore = starsOf(*levels);
  LevelData& level = (*levels)[mapId];
  // The best result is kept: 2 stars after an earlier 3 leave 3, but the finished count still
  // rises.
  level.Refresh(mapId, std::max(level.Star, currentStar), DataUtils::SaturatingAdd(level.FinishedCount, 1));
  // The level list is written before the pack list. If the second write fails, the win is already
  // in the level file, from which ReconcilePacks can raise the pack record.
  DataUtils::SaveLevelList(*levels, General::Config::LevelListPath(packId));

  const int count = int(levels->size());
  const int sum = starsOf(*levels);
  SaveResult result;
  result.isFullStars = sum == std::int64_t(mapsInPack) * Config::TotalStarPerMap;
  // The gain must be taken before Refresh overwrites TotalStar. With 40 stars on record and a map
  // going from 1 to 3, sum is 42 and the gain 2; without a pack record sumBefore is 40 and gives
  // the same.
  PackData* pack = packs.Find(packId);
  // Never negative: a damaged level list must not take stars from the player's total.
  result.addedStar =
      DataUtils::SaturatingInt(std::max<std::int64_t>(0, std::int64_t(sum) - (pack ? pack->TotalStar : sumBefore)));
  if (pack)
    pack->Refresh(packId, count, sum);
  else
    packs.Add(packId, PackData(packId, count, sum));
  DataUtils::SavePackList(packs, PackPath);
  return result;
}

// Raises pack records that lag behind their level files, never lowers one, and returns the total
// stars of all packs.
int Database::ReconcilePacks() {
  Init();
  bool raised = false;
  std::error_code ec;
  // The error_code forms end the scan quietly when the folder cannot be read, where the plain
  // forms would throw.
  for (std::filesystem::directory_iterator it(DataFolderPath, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    int packId = 0;
    const auto [last, error] = std::from_chars(name.data() + 1, name.data() + name.size(), packId);
    // The number must fill the rest of the name and give the same name back. pList fails because
    // no digits follow the p, and p07 fails because pack 7 is stored as p7.
    if (name.size() < 2 || name[0] != 'p' || error != std::errc{} || last != name.data() + name.size() ||
        packId == Config::EventPackId || name != General::Config::LevelListPath(packId).filename().string())
      continue;
    const LevelList list = DataUtils::LoadLevelList(it->path());
    std::int64_t sum = 0;
    for (const auto& [id, record] : list) sum += record.Star;
    const int stars = DataUtils::SaturatingInt(sum);
    const int count = int(list.size());
    PackData* pack = packs.Find(packId);
    // Stars and maps are compared separately, and each keeps its higher value: a record of 10 maps
    // and 25 stars against a file of 12 maps and 24 stars becomes 12 and 25.
    if (pack && pack->TotalStar >= stars && pack->TotalCompletedMap >= count) continue;
    if (pack)
      pack->Refresh(packId, std::max(pack->TotalCompletedMap, count), std::max(pack->TotalStar, stars));
    else
      packs.Add(packId, PackData(packId, count, stars));
    raised = true;
  }
  // One write after the scan covers all raised packs, and nothing is written when none was.
  if (raised) DataUtils::SavePackList(packs, PackPath);
  return PackStars();
}

int Database::PackStars() {
  std::int64_t sum = 0;
  for (const auto& [id, pack] : packs) sum += pack.TotalStar;
  return DataUtils::SaturatingInt(sum);
}

// Unlike a normal pack, an event has a fixed set of maps, so an unknown map id is an error and
// gets no new record.
Database::SaveResult Database::SaveEventMapData(int mapId, int currentStar) {
  if (!eventPack) throw std::logic_error("SaveMapData of the event pack without a loaded event");
  EventLevelData* level = eventPack->levels.Find(mapId);
  if (!level) throw std::invalid_argument(fmt::format("event \"{}\" has no map {}", eventPack->name, mapId));
  currentStar = std::clamp(currentStar, 0, Config::TotalStarPerMap);
  // A write that throws leaves the record as it was, so the stars of this win still count as
  // gained when the map is won again.
  const int starBefore = level->star, finishedBefore = level->finishedCount;
  const int currentMapBefore = eventPack->currentMap, totalBefore = eventPack->totalStars;
  try {
    SaveResult result;
    // Only an improvement counts: going from 1 star to 3 adds 2, and winning again with 3 adds
    // nothing.
    if (level->star < currentStar) {
      result.addedStar = currentStar - level->star;
      level->star = currentStar;
    }
    level->finishedCount = DataUtils::SaturatingAdd(level->finishedCount, 1);
    const auto folder = General::Config::GetEventFolder(eventPack->name);
    // The level goes back to the file recorded for it, or to {mapId}.bytes in the event folder
    // when none is recorded.
    DataUtils::SaveEventLevel(*level, level->star,
                              level->file.empty() ? General::Config::GetEventDataPath(folder, mapId) : level->file);

    std::int64_t sum = 0;
    for (const auto& [id, map] : eventPack->levels) sum += map.star;
    result.isFullStars = sum == std::int64_t(eventPack->levels.size()) * Config::TotalStarPerMap;
    // Only a win on the current map moves the event on; replaying another map leaves currentMap
    // alone.
    if (mapId == eventPack->currentMap) eventPack->currentMap = DataUtils::SaturatingAdd(eventPack->currentMap, 1);
    eventPack->totalStars = DataUtils::SaturatingInt(sum);
    DataUtils::SaveEventPack(*eventPack, General::Config::GetEventPackDataPath(folder));
    return result;
  } catch (...) {
    level->star = starBefore;
    level->finishedCount = finishedBefore;
    eventPack->currentMap = currentMapBefore;
    eventPack->totalStars = totalBefore;
    throw;
  }
}

}  // namespace Mahjong
