/*
 * Copies a live tile into a plain record, refills such a record, and prints or compares it.
 */
#include "board/TileData.h"

#include <fmt/format.h>

#include "board/Tile.h"

namespace Mahjong {

TileData::TileData(const Tile& tile)
    : width(tile.width),
      height(tile.height),
      gridX(tile.gridX),
      gridY(tile.gridY),
      gridL(tile.gridL),
      type(tile.type),
      unblockFlag(tile.unblockFlag),
      objectiveType(tile.objectiveType),
      blockerType(tile.blockerType),
      powerupType(tile.powerupType),
      isUp(tile.IsUp()) {}

// Size comes before layer here, and the first six arguments are all int, so a swapped pair still
// compiles.
void TileData::Refresh(int x, int y, int w, int h, int l, int t, ObjectiveType objective, BlockerType blocker,
                       PowerupType powerup, bool up, int flags) {
  gridX = x;
  gridY = y;
  width = w;
  height = h;
  gridL = l;
  type = t;
  objectiveType = objective;
  blockerType = blocker;
  powerupType = powerup;
  isUp = up;
  unblockFlag = flags;
}

// unblockFlag and isUp are left out, so records with the same text can still differ in them.
std::string TileData::Log() const {
  return fmt::format("{}-{}-{}|{}-{}|{}|{}-{}-{}", gridX, gridY, gridL, width, height, type, ToString(objectiveType),
                     ToString(blockerType), ToString(powerupType));
}

// Two records that differ only in type count as equal.
bool TileData::IsEqual(const TileData& other) const {
  return width == other.width && height == other.height && gridX == other.gridX && gridY == other.gridY &&
         gridL == other.gridL && objectiveType == other.objectiveType && blockerType == other.blockerType &&
         powerupType == other.powerupType;
}

}  // namespace Mahjong
