#pragma once
// One map in memory: the map-level values and its tile records, ordered by layer.

#include <vector>

#include "base/FixedList.h"
#include "board/TileData.h"
#include "board/Types.h"

namespace Mahjong {

struct MapData {
  int moveLimit = 0;
  int timeLimit = 0;
  int reward = 0;
  int mapId = 0;
  int star1 = 0;
  int star2 = 0;
  int star3 = 0;
  Direction fenceDir = Direction::Left;
  PlayMode playMode = PlayMode::Classic;
  std::vector<TileData> tiles;

  // False when the play modes differ or at the first unequal tile of the first `length`
  // (both tiles' Log lines go to the debug log, this map's first).
  bool IsEqual(const MapData& other, int length) const;
  // tiles[i].type takes the kind of live tile i, for every i below the list's count.
  void CopyType(const FixedList<Tile*>& list);
};

// The map-level values a writer stores beside a tile list.
struct ExtraMapInfo {
  int mapId = 0;
  int moveLimit = 0;
  int timeLimit = 0;
  int reward = 0;
  int star1 = 0;
  int star2 = 0;
  int star3 = 0;
  PlayMode playMode = PlayMode::Classic;
  Direction fenceDir = Direction::Left;
};

}  // namespace Mahjong
