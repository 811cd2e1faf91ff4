/*
 * Computes a play's speed figure from time used and tile count.
 */
#include "gameplay/ResultInfo.h"

#include "gameplay/PlayInfo.h"
#include "gameplay/StarInfo.h"

namespace Mahjong {

float ResultInfo::Speed(const PlayInfo& playInfo, const StarInfo& starInfo, float matchedTilesScore) {
  const float tiles = static_cast<float>(playInfo.totalTile);
  // With maxPoint 100, 40 left, 10 tiles and a tile score of 0.1: 60 + 5 = 65.
  return (starInfo.maxPoint - playInfo.CurrentScore()) + matchedTilesScore * tiles * 0.5f * tiles;
}

}  // namespace Mahjong
