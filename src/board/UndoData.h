#pragma once
// One entry of the undo history: copies of the removed tiles, and optionally the move of one
// tile that an in-game shuffle made. Fixed-size, so recording never allocates per entry.

#include <array>
#include <optional>
#include <vector>

#include "board/TileData.h"
#include "board/Utils.h"

namespace Mahjong {

class Tile;

struct UndoData {
  std::array<TileData, 2> data{};  // the first tile, then the second when there was one
  int dataCount = 0;
  std::optional<std::array<TileData, 2>> replace;  // [before the move, after the move]

  UndoData() = default;
  UndoData(const Tile& t1, const Tile* t2);
  // Copies the tile as it is now, then the same copy at newPos (x, y, layer z).
  void AddReplace(const Tile& tile, const GridPos3& newPos);
};

// The history, newest at the back.
using UndoStack = std::vector<UndoData>;

}  // namespace Mahjong
