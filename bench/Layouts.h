#pragma once
// Board layouts for the benchmarks, built in code: layers of side-by-side 2 x 2 tiles, each
// layer a rectangle of tiles set on the one below, records in ascending layer order.

#include <vector>

#include "board/TileData.h"

namespace Lumora::Bench {

struct LayerRect {
  int x, y;        // lower-left cell of the layer's first tile
  int cols, rows;  // tiles across and up
};

inline std::vector<Mahjong::TileData> Layered(const std::vector<LayerRect>& layers) {
  using namespace Mahjong;
  std::vector<TileData> records;
  for (int l = 0; l < static_cast<int>(layers.size()); ++l) {
    const LayerRect& r = layers[l];
    for (int row = 0; row < r.rows; ++row)
      for (int col = 0; col < r.cols; ++col)
        records.emplace_back(r.x + 2 * col, r.y + 2 * row, 2, 2, l, 0, ObjectiveType::None, BlockerType::None,
                             PowerupType::None, true, 0);
  }
  return records;
}

// 144 tiles on 4 layers (72, 42, 20, 10), a stepped pyramid on the game's 16 x 18 board.
inline std::vector<Mahjong::TileData> Pyramid144() {
  return Layered({{0, 0, 8, 9}, {1, 3, 7, 6}, {3, 5, 5, 4}, {4, 8, 5, 2}});
}

// 280 tiles on 6 layers (72, 64, 56, 42, 30, 16): the 16 x 18 board filled, layers shifted by
// half a tile so that most tiles rest on two or four below.
inline std::vector<Mahjong::TileData> Dense280() {
  return Layered({{0, 0, 8, 9}, {0, 1, 8, 8}, {1, 1, 7, 8}, {1, 3, 7, 6}, {3, 2, 5, 6}, {4, 5, 4, 4}});
}

}  // namespace Lumora::Bench
