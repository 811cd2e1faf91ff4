/*
 * Compares the leading tiles of two maps and copies live tiles' kinds into the records, pairing
 * both by index.
 */
#include "board/MapData.h"

#include <algorithm>

#include "base/Log.h"
#include "board/Tile.h"

namespace Mahjong {

bool MapData::IsEqual(const MapData& other, int length) const {
  if (playMode != other.playMode) return false;
  // A map with fewer than length tiles cannot equal one that has them.
  const int shorter = static_cast<int>(std::min(tiles.size(), other.tiles.size()));
  for (int i = 0; i < length; ++i) {
    // With 3 and 5 matching tiles, length 4 returns false here at i = 3; length 3 never gets here
    // and yields true.
    if (i >= shorter) return tiles.size() == other.tiles.size();
    if (!tiles[i].IsEqual(other.tiles[i])) {
      Mahjong::DebugLog(tiles[i].Log());
      Mahjong::DebugLog(other.tiles[i].Log());
      return false;
    }
  }
  return true;
}

void MapData::CopyType(const FixedList<Tile*>& list) {
  // Surplus tiles on either side are left alone.
  const int n = std::min(list.Count(), static_cast<int>(tiles.size()));
  for (int i = 0; i < n; ++i) tiles[i].type = list[i]->type;
}

}  // namespace Mahjong
