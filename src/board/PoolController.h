#pragma once
// Idle tiles, handed out again refreshed with new values. The pool owns every tile it made.

#include <functional>
#include <memory>
#include <vector>

#include "board/Types.h"

namespace Mahjong {

class Tile;
class ITileView;

// Makes the view of a new tile; given by the window layer (the factory of the scene).
using TileViewFactory = std::function<ITileView*()>;

class PoolController {
 public:
  // viewFactory makes the views of the tiles made while withView holds; without one they have none.
  PoolController(bool withView, bool destructive, TileViewFactory viewFactory = {});
  ~PoolController();
  PoolController(const PoolController&) = delete;
  PoolController& operator=(const PoolController&) = delete;

  bool withView;     // tiles the pool has to make get a view
  bool destructive;  // released tiles are destroyed instead of kept
  TileViewFactory viewFactory;

  // Pops an idle tile (refreshed) or makes a new one. A reused tile keeps the view it was made with.
  Tile* GetTile(int gridX, int gridY, int layer, int tileWidth, int tileHeight, int type, ObjectiveType objective,
                BlockerType blocker, PowerupType powerup, bool useView, bool isUp, int unblockFlags);
  // Keeps the tile (once) and hides it. A destructive pool destroys the view and frees the
  // tile object: careful, every pointer to it dangles afterwards.
  void Release(Tile* tile);
  // Frees the idle tiles without a view; the others stay, their order reversed.
  void EmptyPool();
  // Every idle tile empties its node slots.
  void Refresh();
  // The idle tiles, last released at the back.
  const std::vector<Tile*>& GetTiles() const { return stack_; }

 private:
  void Destroy(Tile* tile);
  std::vector<Tile*> stack_;
  std::vector<std::unique_ptr<Tile>> owned_;  // every live tile this pool made
};

// Makes tiles, with a view from viewFactory when asked and it is given.
struct Factory {
  static std::unique_ptr<Tile> CreateTile(const TileViewFactory& viewFactory, int gridX, int gridY, int layer,
                                          int tileWidth, int tileHeight, int type, ObjectiveType objective,
                                          BlockerType blocker, PowerupType powerup, bool hasView, bool useView,
                                          bool isUp, int unblockFlag);
};

}  // namespace Mahjong
