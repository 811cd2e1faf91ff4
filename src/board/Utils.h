#pragma once
// Conversions between grid cells and world positions; the thread's random source (Rand) comes
// with base/Random.h.

#include "base/Random.h"
#include "board/Types.h"

namespace Mahjong {

class Tile;

namespace Utils {

float GetTilePosX(int gridX, int width);
float GetTilePosY(int gridY, int height);
// World position of a tile's centre: x, y and the depth -gridL - 0.01 gridX + 0.01 gridY.
Vec3 GetTilePos(int gridX, int gridY, int gridL, int width, int height);
Vec3 GetLayerOffset(int gridL);
// The cell nearest to a world point.
GridPos FindNodeGridCoord(float x, float y);
// Lower-left cell of a width x height tile centred at the point.
GridPos FindTileGridCoord(float x, float y, int width, int height);
// Widens the bounds to include one tile, with the layer margin of totalLayer.
void CheckLimit(float& left, float& right, float& top, float& bottom, int gridX, int gridY, int width, int height,
                int totalLayer);
// Offset from which the undo and shuffle animations bring a tile down.
Vec3 GetHeightPosOffset(const Tile& tile);

}  // namespace Utils
}  // namespace Mahjong
