#pragma once
// One cell of the board: half a tile wide and high, with the tile covering it on each layer.

#include <array>

#include "base/Assert.h"
#include "board/Types.h"

namespace Mahjong {

class Tile;

class Node {
 public:
  // Layers a node can hold: the game's 6, and one more for a fence laid on the top layer.
  static constexpr int MaxLayers = 8;

  Node() = default;
  // totalLayer above MaxLayers throws std::invalid_argument.
  Node(int index, int x, int y, int totalLayer);

  int gridX = 0;
  int gridY = 0;

  void Clear() { occupation_.fill(nullptr); }
  // Null when layer is at or above the node's layer count (or below 0).
  // Written without a branch: the free rule asks it for every neighbour cell.
  Tile* GetOccupied(int layer) const {
    Tile* tile = occupation_[static_cast<unsigned>(layer) % MaxLayers];
    return static_cast<unsigned>(layer) < static_cast<unsigned>(totalLayer_) ? tile : nullptr;
  }
  // layer must lie in 0 .. MaxLayers-1 (one more than the board's top layer, for a fence there).
  void SetOccupied(int layer, Tile* tile) {
    LUMORA_ASSERT(layer >= 0 && layer < MaxLayers, "a node has no such layer");
    occupation_[layer] = tile;
  }
  bool IsOccupied(int layer) const { return GetOccupied(layer) != nullptr; }
  Node* GetNeighbor(Direction direction) const { return neighbors_[static_cast<int>(direction)]; }
  void SetNeighbours(const std::array<Node*, 4>& nodes) { neighbors_ = nodes; }
  int TotalLayer() const { return totalLayer_; }

 private:
  std::array<Node*, 4> neighbors_{};
  std::array<Tile*, MaxLayers> occupation_{};
  int totalLayer_ = 0;
};

// A cell with no layers (it holds nothing): stands in for the missing neighbour beyond the
// board edge, so the side rules read a cell without testing for one.
inline constexpr Node EmptyNode{};

}  // namespace Mahjong
