/*
 * Converts between the files of an event folder and EventPackData in memory, with FlatBuffers as
 * the stored form. Reading goes through the folder in sorted order, checks each file and gathers
 * the maps by id. The save functions build one buffer per file and hand it to SavePlayerFile along
 * with the check for its root type. Saved maps and newly prepared ones share BuildEventMap, so
 * both get the same layout.
 */
#include "data/EventFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "base/Log.h"
#include "board/Config.h"
#include "data/DataPaths.h"
#include "data/FileIO.h"
#include "data/PlayerFile.h"
#include "data/StarTable.h"
#include "data/ValueRange.h"
#include "data/event_generated.h"

namespace Mahjong::DataUtils {

namespace {
// Only the starting size: the builder grows by itself, so a larger map still fits.
constexpr std::size_t BuilderCapacity = 1024;

std::vector<std::uint8_t> BuildEventMap(int mapId, std::span<const std::int8_t> mapData, const StarValues& stars,
                                        int star, int finishedCount) {
  // The byte vector has to be complete before CreateDEventMap starts its table, because
  // FlatBuffers does not allow one object to be built inside another.
  flatbuffers::FlatBufferBuilder builder(BuilderCapacity);
  const auto bytes = builder.CreateVector(mapData.data(), mapData.size());
  builder.Finish(Data::CreateDEventMap(builder, mapId, bytes, stars.star1, stars.star2, stars.star3, stars.max, star,
                                       finishedCount));
  // Copied out because the builder owns its buffer and frees it on return.
  return {builder.GetBufferPointer(), builder.GetBufferPointer() + builder.GetSize()};
}
}  // namespace

std::optional<EventPackData> GetEventData(const std::filesystem::path& dataPath) {
  // Also true for a path that is an ordinary file. An existing but empty folder gives a pack with
  // default values and no maps.
  if (!std::filesystem::is_directory(dataPath)) return std::nullopt;
  EventPackData pack;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dataPath))
    if (entry.is_regular_file() && entry.path().extension() == ".bytes") files.push_back(entry.path());
  // directory_iterator promises no order; sorting makes the outcome for two files with one map id
  // the same on every run. The order is by text, so 10.bytes comes before 2.bytes.
  std::sort(files.begin(), files.end());

  for (const auto& file : files) {
    const std::string source = file.string();
    if (file.stem() == General::Config::EventPackDataName) {
      const auto bytes = ReadPlayerFile(file, IsFlatBuffer<Data::DEventPack>, "the event starts from its first map");
      // An unusable pack file costs only the totals: the pack keeps its defaults and the maps are
      // still read.
      if (!bytes) continue;
      const auto* root = flatbuffers::GetRoot<Data::DEventPack>(bytes->data());
      pack.totalStars = InRange(root->stars(), 0, INT_MAX, source, "stars");
      pack.currentMap = InRange(root->currentMap(), 1, INT_MAX, source, "currentMap");
      continue;
    }
    const auto bytes = ReadPlayerFile(file, IsFlatBuffer<Data::DEventMap>, "the map is left out of the event");
    if (!bytes) continue;
    const auto* root = flatbuffers::GetRoot<Data::DEventMap>(bytes->data());
    // NaN compares false with every number, so it could never work as a threshold. One bad value
    // out of the four drops the whole map.
    if (!std::isfinite(root->star1()) || !std::isfinite(root->star2()) || !std::isfinite(root->star3()) ||
        !std::isfinite(root->max())) {
      ErrorLog(
          fmt::format("{}: a star threshold or the time budget is not a finite number, the map is left out of "
                      "the event",
                      source));
      continue;
    }
    std::vector<std::int8_t> mapBytes;
    // FlatBuffers returns null for a vector the file leaves out; the map then has empty data. The
    // bytes are copied because root points into a buffer that ends with this pass of the loop.
    if (root->mapData()) mapBytes.assign(root->mapData()->begin(), root->mapData()->end());
    EventLevelData level(root->mapId(), root->star1(), root->star2(), root->star3(), root->max(), std::move(mapBytes),
                         InRange(root->star(), 0, Config::TotalStarPerMap, source, "star"));
    level.finishedCount = InRange(root->finishedCount(), 0, INT_MAX, source, "finishedCount");
    level.file = file;
    // Saves go back to the file a map was read from, so a file named otherwise than its map
    // id is never joined by a second one. Should two files carry one id all the same, the
    // one named after the id is kept (a save writes that name), the other is logged.
    EventLevelData* kept = pack.levels.Find(level.id);
    if (!kept) {
      pack.levels.Add(level.id, std::move(level));
      continue;
    }
    // Example: 07.bytes and 7.bytes both hold map 7. 07.bytes sorts first and is added, then
    // 7.bytes matches the id and replaces it. When neither name matches, the first in order stays.
    const bool namedAfterId = file.stem() == std::to_string(level.id);
    // Logged before the replacement below, which overwrites kept->file.
    ErrorLog(fmt::format("{}: map {} appears in two files, {} is left out", dataPath.string(), level.id,
                         (namedAfterId ? kept->file : file).filename().string()));
    if (namedAfterId) *kept = std::move(level);
  }
  return pack;
}

// The stars come from the argument and not from eMap, so a caller can write a new result before
// changing its record. The win count is taken from eMap as it stands.
void SaveEventLevel(const EventLevelData& eMap, int star, const std::filesystem::path& dataPath) {
  const auto bytes =
      BuildEventMap(eMap.id, eMap.data, {eMap.star1, eMap.star2, eMap.star3, eMap.max}, star, eMap.finishedCount);
  SavePlayerFile(dataPath, bytes, IsFlatBuffer<Data::DEventMap>);
}

// The maps in ePack.levels are not written here; each has its own file, saved by SaveEventLevel.
void SaveEventPack(const EventPackData& ePack, const std::filesystem::path& dataPath) {
  flatbuffers::FlatBufferBuilder builder(BuilderCapacity);
  builder.Finish(Data::CreateDEventPack(builder, ePack.currentMap, ePack.totalStars));
  SavePlayerFile(dataPath, {builder.GetBufferPointer(), builder.GetSize()}, IsFlatBuffer<Data::DEventPack>);
}

std::vector<std::uint8_t> GetEventMap(int mapId, std::string_view starData, const std::filesystem::path& rawData) {
  const auto raw = LoadFile(rawData);
  // A view into raw, not a copy, so raw has to live until BuildEventMap has copied the bytes.
  const std::span<const std::int8_t> mapData(reinterpret_cast<const std::int8_t*>(raw.data()), raw.size());
  return BuildEventMap(mapId, mapData, LoadStar(starData, mapId), 0, 0);
}

}  // namespace Mahjong::DataUtils
