/*
 * Lends tiles out and takes them back, making a new one only when no idle tile waits. Ownership
 * stays in one list throughout, while a second list of bare pointers holds the idle tiles and a
 * flag on the tile says whether it is there. These must agree: a tile freed while still listed as
 * idle would be lent again as a dangling pointer.
 */
#include "board/PoolController.h"

#include <algorithm>

#include "board/Tile.h"

namespace Mahjong {

PoolController::PoolController(bool withViewTiles, bool destructiveRelease, TileViewFactory factory)
    : withView(withViewTiles), destructive(destructiveRelease), viewFactory(std::move(factory)) {}

// Views belong to the scene, which ends them itself; only the tile objects die here.
PoolController::~PoolController() = default;

Tile* PoolController::GetTile(int gridX, int gridY, int layer, int tileWidth, int tileHeight, int type,
                              ObjectiveType objective, BlockerType blocker, PowerupType powerup, bool useView,
                              bool isUp, int unblockFlags) {
  if (stack_.empty()) {
    owned_.push_back(Factory::CreateTile(viewFactory, gridX, gridY, layer, tileWidth, tileHeight, type, objective,
                                         blocker, powerup, withView, useView, isUp, unblockFlags));
    return owned_.back().get();
  }
  Tile* tile = stack_.back();
  stack_.pop_back();
  tile->inPool = false;
  tile->Refresh(gridX, gridY, layer, tileWidth, tileHeight, type, objective, blocker, powerup, useView, isUp,
                unblockFlags);
  return tile;
}

void PoolController::Release(Tile* tile) {
  if (tile == nullptr) return;
  // A destroyed tile has no view left to hide, and its object is freed.
  if (destructive) {
    Destroy(tile);
    return;
  }
  // The flag keeps a second release of the same tile from listing it twice, which would lend one
  // object to two callers.
  if (!tile->inPool) {
    tile->inPool = true;
    stack_.push_back(tile);
  }
  tile->Hide();
}

void PoolController::EmptyPool() {
  auto viewless = [](const Tile* tile) { return tile->view == nullptr; };
  // The idle list is filtered before the owned one, because the test reads through pointers that
  // dangle once the tiles are freed. With A, B, C idle and B view-less, C, A remain and A is lent
  // next.
  std::vector<Tile*>::iterator kept = std::remove_if(stack_.begin(), stack_.end(), viewless);
  stack_.erase(kept, stack_.end());
  std::reverse(stack_.begin(), stack_.end());
  // Idle view-less tiles are the ones to free; tiles lent to a board stay alive.
  owned_.erase(std::remove_if(owned_.begin(), owned_.end(),
                              [&](const std::unique_ptr<Tile>& tile) { return tile->inPool && viewless(tile.get()); }),
               owned_.end());
}

void PoolController::Refresh() {
  for (Tile* tile : stack_) tile->Refresh();
}

void PoolController::Destroy(Tile* tile) {
  tile->Destroy();
  auto it =
      std::find_if(owned_.begin(), owned_.end(), [tile](const std::unique_ptr<Tile>& t) { return t.get() == tile; });
  if (it == owned_.end()) return;
  // Order in the owned list carries no meaning, so swapping with the last avoids shifting the
  // rest.
  std::swap(*it, owned_.back());
  owned_.pop_back();
}

std::unique_ptr<Tile> Factory::CreateTile(const TileViewFactory& viewFactory, int gridX, int gridY, int layer,
                                          int tileWidth, int tileHeight, int type, ObjectiveType objective,
                                          BlockerType blocker, PowerupType powerup, bool hasView, bool useView,
                                          bool isUp, int unblockFlag) {
  // An empty std::function throws when called, hence the test first.
  ITileView* view = hasView && viewFactory ? viewFactory() : nullptr;
  auto tile = std::make_unique<Tile>(view);
  tile->Refresh(gridX, gridY, layer, tileWidth, tileHeight, type, objective, blocker, powerup, useView, isUp,
                unblockFlag);
  return tile;
}

}  // namespace Mahjong
