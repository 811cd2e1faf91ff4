#pragma once
// The board's keyboard and gamepad focus: which free tile the arrows have reached, and the ring
// that shows it. Moving picks the nearest free tile in the arrow's direction, the upper layer first.

#include <span>
#include <vector>

#include "platform/Math.h"

namespace Platform {
class GameObject;
class Scene;
}  // namespace Platform

namespace Mahjong {

class Tile;
class TileController;

enum class FocusDirection { Left, Right, Up, Down };

// A free tile's centre in world units (y up) and its layer.
struct FocusPoint {
  float x = 0, y = 0;
  int layer = 0;
};

// The index in points of the tile an arrow moves to from `from`, or -1 when none lies that way.
// Candidates lie strictly ahead; nearness counts the sideways offset twice, in whole nodes, and
// among tiles as near the upper layer wins.
int NearestInDirection(std::span<const FocusPoint> points, FocusPoint from, FocusDirection dir);
// The index of the tile the first arrow press shows: on the highest layer, the one nearest the
// middle of all the points; -1 when points is empty.
int FirstFocus(std::span<const FocusPoint> points);

class KeyboardFocus {
 public:
  // Makes the (hidden) ring in scene.
  void Init(Platform::Scene& scene);
  // The focused tile; null when none is shown.
  Tile* Focused() const { return focused_; }
  // The first press shows the focus (on `start` when it is free); later ones move it. True when
  // the focus is shown afterwards.
  bool Move(TileController& board, FocusDirection dir, Tile* start);
  // Lets go of a tile that is gone or no longer free (the focus hops to the nearest free one), and
  // keeps the ring on the focused tile. Call once per frame while the level plays.
  void Follow(TileController& board);
  void Clear();

 private:
  void Collect(TileController& board);
  void ShowRing(bool on);

  Tile* focused_ = nullptr;
  Platform::GameObject* ring_ = nullptr;
  std::vector<Tile*> free_;
  std::vector<FocusPoint> points_;
};

}  // namespace Mahjong
