/*
 * Fills an undo entry with copies of the tiles involved, so the entry does not depend on the Tile
 * objects afterwards.
 */
#include "board/UndoData.h"

#include "board/Tile.h"

namespace Mahjong {

UndoData::UndoData(const Tile& t1, const Tile* t2) {
  data[0] = TileData(t1);
  dataCount = 1;
  if (t2 != nullptr) data[dataCount++] = TileData(*t2);
}

void UndoData::AddReplace(const Tile& tile, const GridPos3& newPos) {
  TileData before(tile);
  // Both elements start from one copy, so they differ only in cell and layer.
  TileData after = before;
  after.gridX = newPos.x;
  after.gridY = newPos.y;
  after.gridL = newPos.z;
  replace = std::array<TileData, 2>{before, after};
}

}  // namespace Mahjong
