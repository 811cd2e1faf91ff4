/*
 * Converts between grid cells and world positions. GetTilePosX and GetTilePosY scale the cell by
 * the node size and shift it by (size - 1) * 0.5 to reach the tile's centre; FindTileGridCoord
 * takes the same shift off before rounding to a cell, so the two directions must change together.
 */
#include "board/Utils.h"

#include <cmath>

#include "board/Config.h"
#include "board/Tile.h"

namespace Mahjong::Utils {

namespace {

// floor(v) as an int, kept inside the int range (NaN and huge values land on the clamp).
int FloorToInt(float v) {
  constexpr float limit = 1.0e9f;
  // Written as a negated comparison because NaN fails every comparison and so lands here too;
  // converting NaN or an oversized float to int is undefined.
  if (!(v > -limit)) return -static_cast<int>(limit);
  if (v > limit) return static_cast<int>(limit);
  return static_cast<int>(std::floor(v));
}

}  // namespace

float GetTilePosX(int gridX, int width) { return gridX * Config::NodeWidth + (width - 1) * 0.5f; }

float GetTilePosY(int gridY, int height) { return gridY * Config::NodeHeight + (height - 1) * 0.5f; }

Vec3 GetTilePos(int gridX, int gridY, int gridL, int width, int height) {
  // A layer counts 1 and a cell 0.01, so the layer dominates: cell (3, 5) on layer 2 gives -2 -
  // 0.03 + 0.05 = -1.98.
  return {GetTilePosX(gridX, width), GetTilePosY(gridY, height), -gridL - 0.01f * gridX + 0.01f * gridY};
}

Vec3 GetLayerOffset(int gridL) { return {gridL * Config::TileLayerOffsetX, gridL * Config::TileLayerOffsetY, 0.0f}; }

GridPos FindNodeGridCoord(float x, float y) {
  // Adding 0.5 before the floor rounds to the nearest cell on both sides of zero: a quotient of
  // -0.6 gives floor(-0.1) = -1.
  return {FloorToInt(x / Config::NodeWidth + 0.5f), FloorToInt(y / Config::NodeHeight + 0.5f)};
}

GridPos FindTileGridCoord(float x, float y, int width, int height) {
  return FindNodeGridCoord(x - (width - 1) * 0.5f, y - (height - 1) * 0.5f);
}

void CheckLimit(float& left, float& right, float& top, float& bottom, int gridX, int gridY, int width, int height,
                int totalLayer) {
  const float cx = GetTilePosX(gridX, width);
  const float halfW = width * Config::NodeWidth * 0.5f;
  // The layer margin enters only the left and top candidates; right and bottom use the tile's bare
  // edges.
  const float leftCandidate = cx + width * totalLayer * Config::TileLayerOffsetX - halfW;
  if (leftCandidate < left) left = leftCandidate;
  const float rightCandidate = cx + halfW;
  if (rightCandidate > right) right = rightCandidate;
  const float cy = GetTilePosY(gridY, height);
  const float halfH = height * Config::NodeHeight * 0.5f;
  const float topCandidate = cy + height * totalLayer * Config::TileLayerOffsetY + halfH;
  if (topCandidate > top) top = topCandidate;
  const float bottomCandidate = cy - halfH;
  if (bottomCandidate < bottom) bottom = bottomCandidate;
}

Vec3 GetHeightPosOffset(const Tile& tile) { return {0.0f, 60.0f, -0.5f * tile.layer}; }

}  // namespace Mahjong::Utils
