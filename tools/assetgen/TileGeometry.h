#pragma once
// Where a tile's picture lies in its sprite. Every tile picture of a set (body, face, overlay,
// animal, power-up, shadow) shares one canvas and one pivot, so a tile's renderers can be
// stacked at the same position without offsets.

#include "Shapes.h"

namespace AssetGen {

// Pixels of the full-size level per world unit: a normal tile (2 x 2 cells of 1.4 x 1.9) has a
// 140 x 190 px top face.
constexpr int PixelsPerUnit = 50;
// Each level of an atlas is the full-size one divided by one of these.
constexpr int LevelDivisors[] = {1, 2, 4};
// Sprite sizes and positions are multiples of this, so every level divides exactly.
constexpr int LevelAlign = 4;

struct Canvas {
  int width = 0, height = 0;
  RectF face;                        // the top face: the tile's footprint on the grid
  float sideX = 0.0f, sideY = 0.0f;  // thickness shown to the right of and below the face
  float radius = 0.0f;               // corner radius of the face
  float PivotX() const { return face.CenterX(); }
  float PivotY() const { return face.CenterY(); }
};

// A normal tile, one layer thick. The thickness is twice the per-layer picture shift, so a
// tile on top shows a full edge and each layer below shows a step.
Canvas TileCanvas();
// The 4 x 4 fence, two layers thick.
Canvas FenceCanvas();

// How a picture is drawn for the level it will be shown at: thin lines are made thicker
// for the smaller levels so that they stay visible.
struct Detail {
  int divisor = 1;
  // A line width in full-size pixels that is at least minOutput pixels once shrunk.
  float Line(float fullSize, float minOutput) const {
    const float wanted = minOutput * static_cast<float>(divisor);
    return fullSize > wanted ? fullSize : wanted;
  }
};

}  // namespace AssetGen
