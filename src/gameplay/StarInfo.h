#pragma once
// The star thresholds of one map, in seconds of the clock; read-only after construction.

namespace Mahjong {

struct StarInfo {
  StarInfo() = default;
  StarInfo(float star1, float star2, float star3, float max)
      : star1Point(star1), star2Point(star2), star3Point(star3), maxPoint(max) {}

  float star1Point = 0;  // seconds left needed for one star
  float star2Point = 0;
  float star3Point = 0;
  float maxPoint = 1;  // the level's time budget and the full width of the star bar
};

}  // namespace Mahjong
