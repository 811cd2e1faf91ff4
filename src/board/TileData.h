#pragma once
// One tile of a map as a plain record: what map files store, what undo copies and what the
// dealer deals. Lives in the rules core because the board, undo and the dealer pass it around.

#include <string>

#include "board/Types.h"

namespace Mahjong {

class Tile;

struct TileData {
  int width = 0;
  int height = 0;
  int gridX = 0;
  int gridY = 0;
  int gridL = 0;
  int type = 0;
  int unblockFlag = 0;                                     // not stored in map files
  ObjectiveType objectiveType = ObjectiveType::PandaTile;  // zero, as a fresh record
  BlockerType blockerType = BlockerType::Hidden;
  PowerupType powerupType = PowerupType::Lightning;
  bool isUp = false;  // not stored in map files

  TileData() = default;
  explicit TileData(const Tile& tile);
  TileData(int x, int y, int w, int h, int l, int t, ObjectiveType objective, BlockerType blocker, PowerupType powerup,
           bool up, int flags) {
    Refresh(x, y, w, h, l, t, objective, blocker, powerup, up, flags);
  }
  void Refresh(int x, int y, int w, int h, int l, int t, ObjectiveType objective, BlockerType blocker,
               PowerupType powerup, bool up, int flags);

  // "{gridX}-{gridY}-{gridL}|{width}-{height}|{type}|{objective}-{blocker}-{powerup}"
  std::string Log() const;
  // Position, size, layer and the three special types; type, flags and face are not compared.
  bool IsEqual(const TileData& other) const;
};

}  // namespace Mahjong
