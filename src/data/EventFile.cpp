#include "data/EventFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "data/DataPaths.h"
#include "data/FileIO.h"
#include "data/PlayerFile.h"
#include "data/StarTable.h"
#include "data/event_generated.h"

namespace Mahjong::DataUtils {

namespace {
constexpr std::size_t BuilderCapacity = 1024;

std::vector<std::uint8_t> BuildEventMap(int mapId, std::span<const std::int8_t> mapData, const StarValues& stars,
                                        int star, int finishedCount) {
  flatbuffers::FlatBufferBuilder builder(BuilderCapacity);
  const auto bytes = builder.CreateVector(mapData.data(), mapData.size());
  builder.Finish(Data::CreateDEventMap(builder, mapId, bytes, stars.star1, stars.star2, stars.star3, stars.max, star,
                                       finishedCount));
  return {builder.GetBufferPointer(), builder.GetBufferPointer() + builder.GetSize()};
}
}  // namespace

std::optional<EventPackData> GetEventData(const std::filesystem::path& dataPath) {
  if (!std::filesystem::is_directory(dataPath)) return std::nullopt;
  EventPackData pack;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dataPath))
    if (entry.is_regular_file() && entry.path().extension() == ".bytes") files.push_back(entry.path());
  std::sort(files.begin(), files.end());

  for (const auto& file : files) {
    if (file.stem() == General::Config::EventPackDataName) {
      const auto bytes = ReadPlayerFile(file, IsFlatBuffer<Data::DEventPack>, "the event starts from its first map");
      if (!bytes) continue;
      const auto* root = flatbuffers::GetRoot<Data::DEventPack>(bytes->data());
      pack.totalStars = root->stars();
      pack.currentMap = root->currentMap();
      continue;
    }
    const auto bytes = ReadPlayerFile(file, IsFlatBuffer<Data::DEventMap>, "the map is left out of the event");
    if (!bytes) continue;
    const auto* root = flatbuffers::GetRoot<Data::DEventMap>(bytes->data());
    std::vector<std::int8_t> mapBytes;
    if (root->mapData()) mapBytes.assign(root->mapData()->begin(), root->mapData()->end());
    EventLevelData level(root->mapId(), root->star1(), root->star2(), root->star3(), root->max(), std::move(mapBytes),
                         root->star());
    level.finishedCount = root->finishedCount();
    if (!pack.levels.Add(level.id, std::move(level)))
      throw std::runtime_error(fmt::format("{}: map {} appears in two files", dataPath.string(), root->mapId()));
  }
  return pack;
}

void SaveEventLevel(const EventLevelData& eMap, int star, const std::filesystem::path& dataPath) {
  const auto bytes =
      BuildEventMap(eMap.id, eMap.data, {eMap.star1, eMap.star2, eMap.star3, eMap.max}, star, eMap.finishedCount);
  SavePlayerFile(dataPath, bytes, IsFlatBuffer<Data::DEventMap>);
}

void SaveEventPack(const EventPackData& ePack, const std::filesystem::path& dataPath) {
  flatbuffers::FlatBufferBuilder builder(BuilderCapacity);
  builder.Finish(Data::CreateDEventPack(builder, ePack.currentMap, ePack.totalStars));
  SavePlayerFile(dataPath, {builder.GetBufferPointer(), builder.GetSize()}, IsFlatBuffer<Data::DEventPack>);
}

std::vector<std::uint8_t> GetEventMap(int mapId, std::string_view starData, const std::filesystem::path& rawData) {
  const auto raw = LoadFile(rawData);
  const std::span<const std::int8_t> mapData(reinterpret_cast<const std::int8_t*>(raw.data()), raw.size());
  return BuildEventMap(mapId, mapData, LoadStar(starData, mapId), 0, 0);
}

}  // namespace Mahjong::DataUtils
