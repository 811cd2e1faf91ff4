/*
 * Converts map files between FlatBuffers bytes and tile records. The LoadMap overloads obtain
 * bytes in different ways and all end in Read, which verifies the buffer, copies it into a
 * MapData, runs FindMapProblem and sorts by layer. Saving runs the other way: the SaveTiles
 * overloads turn live tiles into records, and one of them sorts and encodes the records for the
 * rest. Read raises errors without a source, and the loaders that know a name add it.
 */
#include "data/MapFile.h"

#include <flatbuffers/flatbuffers.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <system_error>

#include "board/Config.h"
#include "board/Tile.h"
#include "data/FileIO.h"
#include "data/Resources.h"
#include "data/board_generated.h"

namespace Mahjong::DataUtils {
namespace {

// One tile per cell, 16 x 18 x 6 = 1728, is a loose upper limit. It bounds the memory reserved
// before the tiles themselves are checked.
constexpr size_t MaxFileTiles = static_cast<size_t>(Config::MaxWidth) * Config::MaxHeight * Config::MaxLayer;

std::string Where(int index, const TileData& t) {
  return fmt::format("tile {} at {}-{}-{}", index, t.gridX, t.gridY, t.gridL);
}

// Accepts -1 as well as 0 to last, so last must be the highest value of the enum; adding a value
// to the enum means changing the caller's limit and message.
template <typename E>
bool InEnum(E value, int last) {
  int v = static_cast<int>(value);
  return v >= -1 && v <= last;
}

// Used for both reading and saving, so tiles of one layer keep their relative order through a load
// and a save.
void StableSortByLayer(std::vector<TileData>& tiles) {
  std::stable_sort(tiles.begin(), tiles.end(), [](const TileData& a, const TileData& b) { return a.gridL < b.gridL; });
}

// The verifier reads scalars in place and refuses misaligned ones; a slice of a larger buffer
// (an event map's embedded bytes) may start anywhere, so such a slice is copied first.
MapData Read(std::span<const uint8_t> bytes) {
  // Declared outside the branch because bytes may point into it until the function returns.
  std::vector<uint8_t> aligned;
  if (reinterpret_cast<uintptr_t>(bytes.data()) % alignof(std::max_align_t) != 0) {
    aligned.assign(bytes.begin(), bytes.end());
    bytes = aligned;
  }
  // Too short even for the offset to the root table that starts the buffer.
  if (bytes.size() < sizeof(flatbuffers::uoffset_t))
    throw MapFileError(fmt::format("{} bytes is too short for a map file", bytes.size()));

  // Must come before any access through board: the generated accessors follow offsets in the
  // buffer without checking them.
  flatbuffers::Verifier verifier(bytes.data(), bytes.size());
  if (!Data::VerifyDBoardBuffer(verifier))
    throw MapFileError("not a map file: the FlatBuffers verifier refused it (truncated, damaged or another format)");
  const Data::DBoard* board = Data::GetDBoard(bytes.data());

  MapData map;
  // A file without a tile vector is read as a map with no tiles, which FindMapProblem accepts.
  if (const auto* tiles = board->tiles()) {
    if (tiles->size() > MaxFileTiles)
      throw MapFileError(fmt::format("{} tiles, more than a board can hold", tiles->size()));
    map.tiles.reserve(tiles->size());
    for (const Data::DTile* t : *tiles) {
      // The layer comes after the height here, while CreateDTile in SaveTiles takes it before the
      // width; keep the two orders apart when adding a field.
      map.tiles.emplace_back(t->gridX(), t->gridY(), t->width(), t->height(), t->layer(), t->type(),
                             static_cast<ObjectiveType>(t->objectiveType()), static_cast<BlockerType>(t->blockerType()),
                             static_cast<PowerupType>(t->powerupType()), true, 0);
    }
  }
  // The casts accept numbers outside the enums; FindMapProblem below refuses those for the fence
  // side, the play mode and the tile types.
  map.fenceDir = static_cast<Direction>(board->fenceDir());
  map.playMode = static_cast<PlayMode>(board->modeId());
  map.mapId = board->mapId();
  map.reward = board->reward();
  map.timeLimit = board->timeLimit();
  map.moveLimit = board->moveLimit();
  map.star1 = board->star1();
  map.star2 = board->star2();
  map.star3 = board->star3();

  // Checked in file order, so the tile numbers in a message are the file's.
  if (auto problem = FindMapProblem(map)) throw MapFileError(*problem);
  StableSortByLayer(map.tiles);
  return map;
}

}  // namespace

MapFileError::MapFileError(const std::string& reason) : std::runtime_error(reason), reason_(reason) {}

MapFileError::MapFileError(const std::string& source, const std::string& reason)
    : std::runtime_error(source + ": " + reason), source_(source), reason_(reason) {}

MapData LoadMap(std::span<const uint8_t> bytes) { return Read(bytes); }

MapData LoadMap(int packId, int lvId) {
  std::string resource = fmt::format(fmt::runtime(Resources::NormalMapDataPath), packId, lvId);
  auto bytes = Resources::LoadResourceBytes(resource);
  if (!bytes) throw MapFileError(resource, "no such map among the packaged resources");
  try {
    return Read(*bytes);
  } catch (const MapFileError& e) {
    // Built from reason(), not what(), so that the message carries a single source prefix.
    throw MapFileError(resource, e.reason());
  }
}

MapData LoadMap(const std::filesystem::path& path) {
  // Stays outside the try block: a failure to read the file is a FileError and passes through as
  // it is.
  std::vector<uint8_t> bytes = LoadFile(path);
  try {
    return Read(bytes);
  } catch (const MapFileError& e) {
    throw MapFileError(path.string(), e.reason());
  }
}

// Lays the tiles one by one into a grid of cells and stops at the first conflict. The order of the
// checks matters: the size must be known good before it is used for the board limits, and the
// limits must hold before any cell is indexed.
std::optional<std::string> FindMapProblem(const MapData& map) {
  if (map.playMode != PlayMode::Classic && map.playMode != PlayMode::Collect)
    return fmt::format("play mode {} is neither 0 (Classic) nor 1 (Collect)", static_cast<int>(map.playMode));
  if (static_cast<int>(map.fenceDir) < 0 || static_cast<int>(map.fenceDir) > 3)
    return fmt::format("fence side {} is not 0 to 3 (Left, Top, Right, Bottom)", static_cast<int>(map.fenceDir));

  constexpr int W = Config::MaxWidth, H = Config::MaxHeight, L = Config::MaxLayer;
  std::array<int, W * H * L> owner;  // index of the tile in each cell, -1 when empty
  owner.fill(-1);
  int fence = -1;
  for (int i = 0; i < static_cast<int>(map.tiles.size()); ++i) {
    const TileData& t = map.tiles[i];
    if (!InEnum(t.objectiveType, static_cast<int>(ObjectiveType::FenceTile)))
      return fmt::format("{}: objective {} is not -1 to 9", Where(i, t), static_cast<int>(t.objectiveType));
    if (!InEnum(t.blockerType, static_cast<int>(BlockerType::Flip)))
      return fmt::format("{}: blocker {} is not -1 to 4", Where(i, t), static_cast<int>(t.blockerType));
    if (!InEnum(t.powerupType, static_cast<int>(PowerupType::Move)))
      return fmt::format("{}: power-up {} is not -1 to 3", Where(i, t), static_cast<int>(t.powerupType));
    const bool square = t.width == t.height;
    if (!square || (t.width != Config::NormalSize && t.width != Config::BigSize))
      return fmt::format("{}: size {}x{}, only 2x2 and 4x4 tiles exist", Where(i, t), t.width, t.height);
    const bool isFence = t.objectiveType == ObjectiveType::FenceTile;
    const int span = isFence ? Config::FenceLayer : Config::NormalLayer;
    // Subtracting the size from the board limit avoids adding to an unchecked coordinate, which
    // could overflow. A 4-wide tile may start at column 12 at most, a 2-wide one at 14, and the
    // two-layer fence at layer 4.
    if (t.gridX < 0 || t.gridX > W - t.width || t.gridY < 0 || t.gridY > H - t.height || t.gridL < 0 ||
        t.gridL > L - span)
      return fmt::format("{}: a {}x{} tile{} there lies outside the {}x{}x{} board", Where(i, t), t.width, t.height,
                         isFence ? " spanning two layers" : "", W, H, L);
    if (isFence) {
      if (fence >= 0) return fmt::format("{}: a second fence ({} is one)", Where(i, t), Where(fence, map.tiles[fence]));
      fence = i;
    }
    for (int l = t.gridL; l < t.gridL + span; ++l) {
      for (int y = t.gridY; y < t.gridY + t.height; ++y) {
        for (int x = t.gridX; x < t.gridX + t.width; ++x) {
          // Layer, then row, then column. A 2x2 tile at 4-2-0 takes cells 36 and 37 in row 2, then
          // 52 and 53 in row 3.
          int& cell = owner[(l * H + y) * W + x];
          // Cells are claimed in list order, so the tile named as overlapped is the one with the
          // lower index.
          if (cell >= 0)
            return fmt::format("{}: overlaps {} at cell {}-{}-{}", Where(i, t), Where(cell, map.tiles[cell]), x, y, l);
          cell = i;
        }
      }
    }
  }
  return std::nullopt;
}

// Together with the tiles of the same map this supplies what SaveTiles needs to write a loaded map
// again.
ExtraMapInfo ToExtraInfo(const MapData& map) {
  ExtraMapInfo info;
  info.mapId = map.mapId;
  info.moveLimit = map.moveLimit;
  info.timeLimit = map.timeLimit;
  info.reward = map.reward;
  info.star1 = map.star1;
  info.star2 = map.star2;
  info.star3 = map.star3;
  info.playMode = map.playMode;
  info.fenceDir = map.fenceDir;
  return info;
}

std::vector<uint8_t> SaveTiles(const ExtraMapInfo& extraInfo, std::span<const TileData> tiles) {
  // Sorts a copy, so the caller's tiles keep their order.
  std::vector<TileData> ordered(tiles.begin(), tiles.end());
  StableSortByLayer(ordered);

  flatbuffers::FlatBufferBuilder builder(1024);
  std::vector<flatbuffers::Offset<Data::DTile>> offsets;
  offsets.reserve(ordered.size());
  for (const TileData& t : ordered) {
    // FlatBuffers builds from the leaves up: each tile table must be complete before the vector of
    // offsets is started, and the vector before the root.
    offsets.push_back(Data::CreateDTile(builder, t.gridX, t.gridY, t.gridL, t.width, t.height, t.type,
                                        static_cast<int8_t>(t.objectiveType), static_cast<int8_t>(t.blockerType),
                                        static_cast<int8_t>(t.powerupType)));
  }
  auto vector = builder.CreateVector(offsets);
  auto root = Data::CreateDBoard(builder, vector, static_cast<int8_t>(extraInfo.fenceDir), extraInfo.mapId,
                                 static_cast<int32_t>(extraInfo.playMode), extraInfo.reward, extraInfo.moveLimit,
                                 extraInfo.timeLimit, extraInfo.star1, extraInfo.star2, extraInfo.star3);
  builder.Finish(root);
  // The builder frees its buffer on return, so the finished bytes are copied out.
  return std::vector<uint8_t>(builder.GetBufferPointer(), builder.GetBufferPointer() + builder.GetSize());
}

std::vector<uint8_t> SaveTiles(const ExtraMapInfo& extraInfo, const FixedList<Tile*>& tiles, int length) {
  std::vector<TileData> records;
  // A negative length would become a huge size in the cast. The loop below then adds nothing, and
  // the result is a map with no tiles.
  records.reserve(static_cast<size_t>(std::max(length, 0)));
  for (int i = 0; i < length; ++i) records.emplace_back(*tiles[i]);
  return SaveTiles(extraInfo, records);
}

void SaveTiles(const std::filesystem::path& path, const ExtraMapInfo& extraInfo, const FixedList<Tile*>& tiles,
               int length) {
  // The bytes are complete before the file is touched, so a length that is too large throws
  // without changing it.
  WriteToFile(path, SaveTiles(extraInfo, tiles, length));
}

void SaveTiles(const std::filesystem::path& path, const ExtraMapInfo& extraInfo, std::span<const TileData> tiles) {
  WriteToFile(path, SaveTiles(extraInfo, tiles));
}

std::string SaveTiles(const std::string& dataPath, const ExtraMapInfo& extraInfo, int winRate,
                      const FixedList<Tile*>& tiles, int length, int idx) {
  // Encoded first, so a failure here leaves no new folder behind.
  std::vector<uint8_t> bytes = SaveTiles(extraInfo, tiles, length);
  std::string folder = fmt::format("{0}/{1}", dataPath, extraInfo.mapId);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // The error code form keeps file system exceptions out, so callers get a FileError for the
  // folder just as for the file.
  if (ec) throw FileError(folder, ec.message());
  // The index comes before the win rate, unlike the parameters: map 7, idx 2 and winRate 55 give
  // "7/map_7_2_55.bytes" under dataPath.
  std::string file = fmt::format("{0}/map_{1}_{2}_{3}.bytes", folder, extraInfo.mapId, idx, winRate);
  WriteToFile(file, bytes);
  return file;
}

}  // namespace Mahjong::DataUtils
