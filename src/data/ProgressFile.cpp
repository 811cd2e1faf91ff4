/*
 * Converts the pack and map progress records to FlatBuffers files and back. Each loader has
 * ReadPlayerFile check the bytes before a root is taken from them, then copies the tables into an
 * ordered map keyed by id. Each saver builds its buffer in memory and hands it to SavePlayerFile
 * with the same check its loader uses.
 */
#include "data/ProgressFile.h"

#include <climits>
#include <string>
#include <vector>

#include "board/Config.h"

#include "data/PlayerFile.h"
#include "data/ValueRange.h"
#include "data/progress_generated.h"

namespace Mahjong::DataUtils {

namespace {
constexpr std::size_t BuilderCapacity = 1024;
constexpr const char* NoProgress = "read as no progress";
}  // namespace

PackList LoadPackList(const std::filesystem::path& dataPath) {
  PackList packs;
  const auto bytes = ReadPlayerFile(dataPath, IsFlatBuffer<Data::DPackList>, NoProgress);
  if (!bytes) return packs;
  const auto* root = flatbuffers::GetRoot<Data::DPackList>(bytes->data());
  const std::string source = dataPath.string();
  // FlatBuffers gives null for a vector that the file does not hold, so such a file reads as an
  // empty list. A negative count becomes 0.
  if (root->packs())
    for (const Data::DPack* pack : *root->packs())
      packs[pack->id()] = PackData(pack->id(), InRange(pack->completed(), 0, INT_MAX, source, "completed"),
                                   InRange(pack->totalStar(), 0, INT_MAX, source, "totalStar"));
  return packs;
}

void SavePackList(const PackList& data, const std::filesystem::path& dataPath) {
  flatbuffers::FlatBufferBuilder builder(BuilderCapacity);
  std::vector<flatbuffers::Offset<Data::DPack>> packs;
  for (const auto& [id, pack] : data)
    packs.push_back(Data::CreateDPack(builder, pack.Id, pack.TotalCompletedMap, pack.TotalStar));
  // The pack tables and their vector must be complete before the list table is begun, because
  // FlatBuffers does not allow nested building.
  builder.Finish(Data::CreateDPackList(builder, builder.CreateVector(packs)));
  SavePlayerFile(dataPath, {builder.GetBufferPointer(), builder.GetSize()}, IsFlatBuffer<Data::DPackList>);
}

LevelList LoadLevelList(const std::filesystem::path& dataPath) {
  LevelList levels;
  const auto bytes = ReadPlayerFile(dataPath, IsFlatBuffer<Data::DMapList>, NoProgress);
  if (!bytes) return levels;
  const auto* root = flatbuffers::GetRoot<Data::DMapList>(bytes->data());
  const std::string source = dataPath.string();
  // The range starts at 0, so a star of -1, saved from a record not yet filled, comes back as 0
  // with a log line.
  if (root->maps())
    for (const Data::DMap* map : *root->maps())
      levels[map->id()] = LevelData(map->id(), InRange(map->star(), 0, Config::TotalStarPerMap, source, "star"),
                                    InRange(map->finishedCount(), 0, INT_MAX, source, "finishedCount"));
  return levels;
}

void SaveLevelList(const LevelList& data, const std::filesystem::path& dataPath) {
  flatbuffers::FlatBufferBuilder builder(BuilderCapacity);
  std::vector<flatbuffers::Offset<Data::DMap>> maps;
  for (const auto& [id, level] : data)
    maps.push_back(Data::CreateDMap(builder, level.Id, level.Star, level.FinishedCount));
  builder.Finish(Data::CreateDMapList(builder, builder.CreateVector(maps)));
  SavePlayerFile(dataPath, {builder.GetBufferPointer(), builder.GetSize()}, IsFlatBuffer<Data::DMapList>);
}

}  // namespace Mahjong::DataUtils
