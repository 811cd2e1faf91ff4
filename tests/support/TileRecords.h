#pragma once
// Tile records written in one line: a face-up size x size tile at cell (x, y) of layer l.

#include "board/TileData.h"
#include "board/Types.h"

namespace TestSupport {

inline Mahjong::TileData Rec(int x, int y, int l, int type = 0,
                             Mahjong::ObjectiveType objective = Mahjong::ObjectiveType::None,
                             Mahjong::BlockerType blocker = Mahjong::BlockerType::None,
                             Mahjong::PowerupType powerup = Mahjong::PowerupType::None, int size = 2) {
  return Mahjong::TileData(x, y, size, size, l, type, objective, blocker, powerup, true, 0);
}

inline Mahjong::TileData FenceRec(int x, int y, int l) {
  return Rec(x, y, l, 0, Mahjong::ObjectiveType::FenceTile, Mahjong::BlockerType::None, Mahjong::PowerupType::None, 4);
}

}  // namespace TestSupport
