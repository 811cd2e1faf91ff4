/*
 * Lays out the tile and fence canvases: the face sits one margin from the top left, with its
 * thickness and shadow room beyond it.
 */
#include "TileGeometry.h"

namespace AssetGen {

namespace {

// Room around the tile for the shadow and the selection glow.
constexpr float Margin = 10.0f;
constexpr float ShadowRoom = 12.0f;

Canvas Make(float faceW, float faceH, float sideX, float sideY, float radius) {
  auto align = [](float v) {
    const int n = static_cast<int>(v + 0.999f);
    // Rounds up: a tile's 177 x 234.5 px becomes 180 x 236.
    return (n + LevelAlign - 1) / LevelAlign * LevelAlign;
  };
  Canvas c;
  c.face = {Margin, Margin, Margin + faceW, Margin + faceH};
  c.sideX = sideX;
  c.sideY = sideY;
  c.radius = radius;
  c.width = align(Margin + faceW + sideX + ShadowRoom);
  c.height = align(Margin + faceH + sideY + ShadowRoom);
  return c;
}

}  // namespace

Canvas TileCanvas() { return Make(140.0f, 190.0f, 15.0f, 22.5f, 16.0f); }

Canvas FenceCanvas() { return Make(280.0f, 380.0f, 30.0f, 45.0f, 22.0f); }

}  // namespace AssetGen
