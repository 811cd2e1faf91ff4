// The undo history of the live board: one entry per recorded removal.

#include "board/PoolController.h"
#include "board/Tile.h"
#include "board/TileController.h"

namespace Mahjong {

void TileController::AddUndoData(Tile* t1, Tile* t2) {
  if (isSupportUndo && t1 != nullptr) RemoveTiles.emplace_back(*t1, t2);
}

bool TileController::Undo(std::vector<Tile*>& undoTiles) {
  undoTiles.clear();
  if (RemoveTiles.empty()) return false;
  const UndoData entry = RemoveTiles.back();
  RemoveTiles.pop_back();

  if (entry.replace) {
    const TileData& before = (*entry.replace)[0];
    const TileData& after = (*entry.replace)[1];
    // The move is the newest change to the board, so the tile still stands where it was put.
    if (Tile* moved = FindTileAt(after.gridX, after.gridY, after.gridL)) {
      HandleNodesAndTile(moved, false);
      moved->UpdateGrid(before.gridX, before.gridY, before.gridL);
      moved->RefreshTransform();
      HandleNodesAndTile(moved, true);
    }
  }

  // Re-created tiles are new objects from the pool, appended at the end of the live list.
  for (int i = 0; i < entry.dataCount; ++i) {
    const TileData& copy = entry.data[i];
    Tile* tile = AddTile(copy.gridX, copy.gridY, copy.gridL, copy.width, copy.height, copy.type, copy.objectiveType,
                         copy.blockerType, copy.powerupType, copy.isUp, copy.unblockFlag);
    undoTiles.push_back(tile);
    if (copy.objectiveType != ObjectiveType::None) ++objectiveTileNb;
  }
  CheckAllTiles();
  return true;
}

}  // namespace Mahjong
