#pragma once
// Value types and enums shared by the whole game; the enums keep the values stored in map and
// profile files.

#include <cstdint>
#include <string_view>

namespace Mahjong {

// A world position, and grid cells in two and three dimensions (x, y, layer).
struct Vec3 {
  float x = 0, y = 0, z = 0;
};
struct GridPos {
  int x = 0, y = 0;
  bool operator==(const GridPos&) const = default;
};
struct GridPos3 {
  int x = 0, y = 0, z = 0;
  bool operator==(const GridPos3&) const = default;
};

enum class ObjectiveType : int {
  None = -1,
  PandaTile = 0,
  RabbitTile = 1,
  MonkeyTile = 2,
  CharmeleonTile = 3,
  LionTile = 4,
  OstrichTile = 5,
  ElephantTile = 6,
  PenguinTile = 7,
  BeaverTile = 8,
  FenceTile = 9,
};

enum class BlockerType : int { None = -1, Hidden = 0, Frozen = 1, NormalWrap = 2, UpgradedWrap = 3, Flip = 4 };

enum class PowerupType : int { None = -1, Lightning = 0, Guide = 1, Time = 2, Move = 3 };

// Grid y grows upward: Top of (x, y) is (x, y + 1).
enum class Direction : int { Left = 0, Top = 1, Right = 2, Bottom = 3 };

// Bit flags of the sides of a wrap that have opened.
enum BlockDirection : int { BlockLeft = 1, BlockRight = 2, BlockTop = 4, BlockBottom = 8 };

enum class PlayMode : int { Classic = 0, Collect = 1 };

enum class Symmetry : int { None = 0, Y = 1, X = 2, XY = 3 };

enum class SpecialBuildType : int { Base = 0, Mid = 1, Top = 2 };

// Enumerator names as the logs print them ("None", "PandaTile", "Frozen", ...).
// Values outside the enum print as their number.
std::string_view ToString(ObjectiveType v);
std::string_view ToString(BlockerType v);
std::string_view ToString(PowerupType v);
std::string_view ToString(Direction v);

}  // namespace Mahjong
