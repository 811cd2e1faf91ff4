/*
 * Judges taps and positions without changing the board or keeping state: what a tap should do,
 * whether a match remains, and which tiles hold one down. List results go into the caller's
 * vector, which is emptied first so its storage can be reused.
 */
#include "gameplay/TapRules.h"

#include <algorithm>
#include <array>

#include "board/Node.h"
#include "board/Tile.h"
#include "board/TileController.h"

namespace Mahjong {

TapRules::Decision TapRules::Decide(const Tile& tapped, const Tile* current) {
  Decision d;
  // A Lightning tile goes off whether or not it is free, but only once.
  d.lightning = tapped.powerupType == PowerupType::Lightning && !tapped.isMarkedForDestroy;
  if (!d.lightning && (tapped.IsBlock() || !tapped.IsUp() || tapped.isMarkedForDestroy)) {
    d.action = Action::Blocked;
    return d;
  }
  // Identity is tested before matching, so a tile is never matched with itself.
  if (current == &tapped)
    d.action = Action::Deselect;
  else if (current != nullptr && current->CanMatchWith(tapped))
    d.action = Action::Match;
  else
    d.action = Action::Select;
  return d;
}

bool TapRules::HasNoMove(const TileController& board, std::vector<Tile*>& scratch) {
  scratch.clear();
  const auto& tiles = board.GetTiles();
  for (int i = tiles.Count() - 1; i >= 0; --i) {
    Tile* t = tiles[i];
    if (t->CanChoose()) scratch.push_back(t);
  }
  // Each pair is tried once, at most 45 tests for 10 tiles. Fewer than two choosable tiles, an
  // empty board included, also count as no move.
  for (size_t i = 0; i < scratch.size(); ++i)
    for (size_t j = i + 1; j < scratch.size(); ++j)
      if (board.CanMatch(*scratch[i], *scratch[j])) return false;
  return true;
}

void TapRules::CollectBlockers(const Tile& tile, std::vector<Tile*>& out) {
  out.clear();
  // One neighbour can occupy several of the nodes looked at, so repeats are dropped, as is the
  // tile itself.
  auto add = [&](Tile* t) {
    if (t != nullptr && t != &tile && std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
  };
  std::array<Node*, 32> related{};
  const int n = tile.GetRelatedNodes(related.data(), true);
  for (int i = 0; i < n; ++i) add(related[i]->GetOccupied(tile.gridL));
  // The layer above a tile that spans several layers (the fence) is above its top one.
  const int above = tile.gridL + std::max(tile.layer, 1);
  for (int i = 0; i < tile.nodeLength; ++i)
    if (tile.nodes[i] != nullptr) add(tile.nodes[i]->GetOccupied(above));
}

}  // namespace Mahjong
