#pragma once
// Tile records written in one line: a face-up size x size tile at cell (x, y) of layer l.

#include <vector>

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

// One of each special tile on layer 0 in a 16 x 12 block, none touching another, so every one is free.
inline std::vector<Mahjong::TileData> SpecialTilesRow() {
  using namespace Mahjong;
  return {
      Rec(0, 0, 0, 1),
      Rec(4, 0, 0, 1),
      Rec(8, 0, 0, 0, ObjectiveType::PandaTile),
      Rec(12, 0, 0, 0, ObjectiveType::RabbitTile),
      Rec(0, 4, 0, 2, ObjectiveType::CharmeleonTile),
      Rec(4, 4, 0, 2),
      Rec(8, 4, 0, 3, ObjectiveType::None, BlockerType::Hidden),
      Rec(12, 4, 0, 3, ObjectiveType::None, BlockerType::Frozen),
      Rec(0, 8, 0, 4, ObjectiveType::None, BlockerType::NormalWrap),
      Rec(4, 8, 0, 4, ObjectiveType::None, BlockerType::UpgradedWrap),
      Rec(8, 8, 0, 5, ObjectiveType::None, BlockerType::Flip),
      Rec(12, 8, 0, 5, ObjectiveType::None, BlockerType::None, PowerupType::Lightning),
  };
}

}  // namespace TestSupport
