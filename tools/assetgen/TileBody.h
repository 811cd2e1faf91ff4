#pragma once
// The tile block drawn by code: a rounded top face, and below and to the right of it the
// tile's thickness in two materials (the face material, then the coloured back), with a
// soft shadow and the selection glow of the same outline.

#include <vector>

#include "TileGeometry.h"
#include "TileStyle.h"

namespace AssetGen {

// Distances of the block's shapes on a canvas. The silhouette and the edge, costly to find,
// are worked out once per pixel centre when the shape is made.
class TileShape {
 public:
  explicit TileShape(const Canvas& canvas);
  float Face(float x, float y) const;
  struct Edge {
    float depth;   // 0 where the edge meets the face, 1 at the back
    float nx, ny;  // outward normal of the face outline there
  };
  // At the centre of pixel (x, y); outside the canvas the silhouette is far away.
  float Silhouette(int x, int y) const;
  Edge EdgeAt(int x, int y) const;
  const Canvas& Geometry() const { return canvas_; }

 private:
  float SweptDistance(float x, float y) const;
  Edge FindEdge(float x, float y) const;

  Canvas canvas_;
  std::vector<float> silhouette_;
  std::vector<Edge> edges_;
};

// The shape of a canvas, made once and shared (safe from any thread).
const TileShape& ShapeOf(const Canvas& canvas);

// Every face picture carries a light wash over the face so that the game's face tint (the
// selection colour) colours the whole face, not only the ink.
constexpr float FaceWashAlpha = 0.3f;
// The body's face colour that shows as `visible` once the wash lies over it.
Color UnderWash(Color visible);

// The block, its face painted in faceColor (as seen under the wash).
Image DrawBody(const Canvas& canvas, const TileStyle& style, const Detail& detail, Color faceColor);
Image DrawFaceWash(const Canvas& canvas);
Image DrawShadow(const Canvas& canvas);
Image DrawGlow(const Canvas& canvas, Color glow, const Detail& detail);
// State marks that do not rest on colour alone: diagonal hatching over the face of a blocked tile,
// and bold corner brackets on a hinted one (dark strokes lined in `ink`).
Image DrawBlockedHatch(const Canvas& canvas, const Detail& detail);
Image DrawHintMark(const Canvas& canvas, Color ink, const Detail& detail);
// The keyboard's focus: a crisp white line with dark borders a little outside the block, unlike
// the selection glow's soft halo.
Image DrawFocusRing(const Canvas& canvas, const Detail& detail);

}  // namespace AssetGen
