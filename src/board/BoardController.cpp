/*
 * Stores the grid as one row-major vector of nodes linked by raw pointers, and tests whether whole
 * rectangles of cells are empty or filled on a layer.
 */
#include "board/BoardController.h"

#include <stdexcept>

#include "board/Utils.h"

namespace Mahjong {

BoardController::BoardController(int w, int h, int l) : width_(w), height_(h), layer_(l) {
  if (w < 0 || h < 0) throw std::invalid_argument("A board cannot have a negative size");
  nodes_.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) nodes_.emplace_back(x + y * w, x, y, l);
  // Links are made in a second pass because they point into nodes_, which must not grow or move
  // afterwards; edge cells get null links, and Top is y + 1.
  for (Node& node : nodes_) {
    std::array<Node*, 4> links{};
    links[static_cast<int>(Direction::Left)] = FindNodeAt(node.gridX - 1, node.gridY);
    links[static_cast<int>(Direction::Top)] = FindNodeAt(node.gridX, node.gridY + 1);
    links[static_cast<int>(Direction::Right)] = FindNodeAt(node.gridX + 1, node.gridY);
    links[static_cast<int>(Direction::Bottom)] = FindNodeAt(node.gridX, node.gridY - 1);
    node.SetNeighbours(links);
  }
}

void BoardController::Clear() {
  for (Node& node : nodes_) node.Clear();
}

Node* BoardController::FindNodeAt(float worldX, float worldY) {
  const GridPos cell = Utils::FindNodeGridCoord(worldX, worldY);
  return FindNodeAt(cell.x, cell.y);
}

bool BoardController::IsAvailableAt(int x, int y, int layer, int w, int h) const {
  for (int i = 0; i < h; ++i) {
    for (int j = 0; j < w; ++j) {
      const Node* node = FindNodeAt(x + j, y + i);
      if (node == nullptr || node->IsOccupied(layer)) return false;
    }
  }
  return true;
}

// Not the opposite of IsAvailableAt: a 2 x 2 area with one cell occupied fails both, as does one
// reaching past the edge. A zero w or h passes both.
bool BoardController::HasBaseAt(int x, int y, int layer, int w, int h) const {
  for (int i = 0; i < h; ++i) {
    for (int j = 0; j < w; ++j) {
      const Node* node = FindNodeAt(x + j, y + i);
      if (node == nullptr || !node->IsOccupied(layer)) return false;
    }
  }
  return true;
}

}  // namespace Mahjong
