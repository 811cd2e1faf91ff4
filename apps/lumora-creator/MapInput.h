#pragma once
// What the map subcommands share: reading a map argument, the map as JSON, a view-less board.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "board/BoardController.h"
#include "board/Config.h"
#include "board/MapData.h"
#include "board/PoolController.h"
#include "board/TileController.h"

namespace Creator {

// "-" names standard input or output where a command reads or writes one file.
bool IsStdStream(const std::string& path);
// The bytes of the file at path, or of standard input for "-"; throws BadInput naming the file.
std::vector<uint8_t> ReadInput(const std::string& path);
// Writes bytes to the file at path (replaced whole), or to standard output for "-".
void WriteOutput(const std::string& path, std::span<const uint8_t> bytes);

// The map file at path (standard input for "-"); throws BadInput "<path>: <reason>" when it cannot be read or is not a
// map (the reader's checks included).
Mahjong::MapData ReadMapArgument(const std::string& path);

// {"mapId","playMode","fenceDir","moveLimit","timeLimit","reward","star1","star2","star3",
//  "tiles":[{"x","y","l","w","h","type","objective","blocker","powerup"}]}, keys in this order,
// special types by number (-1 none), tiles in the map's order.
nlohmann::ordered_json MapToJson(const Mahjong::MapData& map);
// The inverse, strict: an unknown key or a value that is not a 32-bit integer throws BadInput
// naming the key (and the tile by its index); a missing key reads as 0, as in a map file (so a
// missing "objective" is a panda, 0: write -1 for none). Tiles are not checked here.
Mahjong::MapData MapFromJson(const nlohmann::json& json);

// The seed given, or a fresh one from the system.
uint64_t SeedOrRandom(const std::optional<uint64_t>& seed);

// A board without views, as the dealer and the automatic player use.
struct ViewlessBoard {
  Mahjong::BoardController board{Mahjong::Config::MaxWidth, Mahjong::Config::MaxHeight, Mahjong::Config::MaxLayer};
  Mahjong::PoolController pool{false, false};
  Mahjong::TileController tiles{board, pool};
};

}  // namespace Creator
