#pragma once
// The grid of cells of one board, built once and reused for every level.

#include <vector>

#include "board/Node.h"

namespace Mahjong {

class BoardController {
 public:
  // Creates the nodes row by row (y from 0, x within a row) and links their neighbours.
  BoardController(int w, int h, int l);
  BoardController(const BoardController&) = delete;
  BoardController& operator=(const BoardController&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  int layer() const { return layer_; }

  // Empties every cell; nodes and links stay.
  void Clear();
  // Null outside the board.
  Node* FindNodeAt(int x, int y) { return Contains(x, y) ? &nodes_[static_cast<size_t>(x + y * width_)] : nullptr; }
  const Node* FindNodeAt(int x, int y) const {
    return Contains(x, y) ? &nodes_[static_cast<size_t>(x + y * width_)] : nullptr;
  }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  Node* FindNodeAt(float worldX, float worldY);
  // Every cell of the w x h rectangle exists and is empty on layer.
  bool IsAvailableAt(int x, int y, int layer, int w, int h) const;
  // Every cell of the w x h rectangle exists and is occupied on layer.
  bool HasBaseAt(int x, int y, int layer, int w, int h) const;

  std::vector<Node>& nodes() { return nodes_; }

 private:
  int width_;
  int height_;
  int layer_;
  std::vector<Node> nodes_;  // cell (x, y) at x + y * width
};

}  // namespace Mahjong
