#pragma once
// Map files: a FlatBuffers buffer with root DBoard (schemas/board.fbs), no identifier, no size
// prefix. Readers check every buffer with the FlatBuffers verifier and then check the tiles
// themselves (see FindMapProblem), so a map that loads can be laid on a board safely.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/FixedList.h"
#include "board/MapData.h"
#include "board/TileData.h"

namespace Mahjong {
class Tile;
}

namespace Mahjong::DataUtils {

// A buffer that is not a usable map. what() is "<source>: <reason>" (one line), or the reason
// alone when the buffer has no name (LoadMap of bytes).
class MapFileError : public std::runtime_error {
 public:
  explicit MapFileError(const std::string& reason);
  MapFileError(const std::string& source, const std::string& reason);
  const std::string& source() const { return source_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string source_;
  std::string reason_;
};

// Reads a map held in memory. Tiles come back ordered by layer (stable: one layer keeps the
// file's order), each face up with unblockFlag 0. Throws MapFileError when the verifier refuses
// the buffer (truncated, damaged, foreign) or the map fails FindMapProblem.
MapData LoadMap(std::span<const uint8_t> bytes);
// The packaged map "Packs/{packId}/{lvId}". Throws MapFileError naming that resource path when it
// is missing or not a map.
MapData LoadMap(int packId, int lvId);
// The map file at path. Throws FileError (data/FileIO.h) when the file cannot be read, and
// MapFileError naming the file when it is not a map.
MapData LoadMap(const std::filesystem::path& path);

// The first reason why these tiles cannot be laid on a 16 x 18 x 6 board, naming the tile by its
// index in map.tiles and its cell ("tile 3 at 4-2-0: ..."), or nullopt when they can. Refused:
// a play mode or fence side outside its enum, a special type outside its enum, a size other than
// 2 x 2 or 4 x 4, a cell outside the board (the fence spans two layers), two tiles sharing a
// cell, and a second fence.
std::optional<std::string> FindMapProblem(const MapData& map);

// The map-level values of a map, as a writer takes them.
ExtraMapInfo ToExtraInfo(const MapData& map);

// The bytes of a map file made of extraInfo and the first length tiles of the list, written in
// layer order (stable). length above the list's count throws std::out_of_range.
std::vector<uint8_t> SaveTiles(const ExtraMapInfo& extraInfo, const FixedList<Tile*>& tiles, int length);
// The same from tile records (a map that was read, or one written by hand).
std::vector<uint8_t> SaveTiles(const ExtraMapInfo& extraInfo, std::span<const TileData> tiles);
// Writes those bytes to path, replacing any file there (WriteToFile: atomic; throws FileError).
void SaveTiles(const std::filesystem::path& path, const ExtraMapInfo& extraInfo, const FixedList<Tile*>& tiles,
               int length);
void SaveTiles(const std::filesystem::path& path, const ExtraMapInfo& extraInfo, std::span<const TileData> tiles);
// The creator's batch writer: creates the folder "{dataPath}/{mapId}" when needed, writes
// "{folder}/map_{mapId}_{idx}_{winRate}.bytes" and returns that path. Throws FileError.
std::string SaveTiles(const std::string& dataPath, const ExtraMapInfo& extraInfo, int winRate,
                      const FixedList<Tile*>& tiles, int length, int idx);

}  // namespace Mahjong::DataUtils
