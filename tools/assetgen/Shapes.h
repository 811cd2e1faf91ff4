#pragma once
// Signed distance shapes (negative inside, in pixels) and filling them with one-pixel
// anti-aliasing. Every drawn edge of the art goes through here.

#include <algorithm>
#include <cmath>

#include "Image.h"

namespace AssetGen {

struct RectF {
  float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
  float Width() const { return x1 - x0; }
  float Height() const { return y1 - y0; }
  float CenterX() const { return (x0 + x1) * 0.5f; }
  float CenterY() const { return (y0 + y1) * 0.5f; }
  RectF Inset(float d) const { return {x0 + d, y0 + d, x1 - d, y1 - d}; }
  RectF Offset(float dx, float dy) const { return {x0 + dx, y0 + dy, x1 + dx, y1 + dy}; }
};

float RoundRectSdf(float x, float y, const RectF& r, float radius);
float CircleSdf(float x, float y, float cx, float cy, float radius);
// A stroke of half-width hw along the segment a-b, with round caps.
float SegmentSdf(float x, float y, float ax, float ay, float bx, float by, float hw);
// A closed convex polygon given clockwise or anticlockwise.
float PolygonSdf(float x, float y, const float* xy, int count);

// Coverage of a pixel whose centre lies at signed distance sd from an edge.
inline float Coverage(float sd) { return std::clamp(0.5f - sd, 0.0f, 1.0f); }

// Paints, inside area, every pixel with coverage from sdf(x, y) in the colour paint(x, y);
// both are called with the pixel centre.
template <class Sdf, class Paint>
void Fill(Image& img, const Bounds& area, Sdf sdf, Paint paint) {
  const int x0 = std::max(area.x0, 0), y0 = std::max(area.y0, 0);
  const int x1 = std::min(area.x1, img.Width()), y1 = std::min(area.y1, img.Height());
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      const float cov = Coverage(sdf(px, py));
      if (cov > 0.0f) img.Blend(x, y, paint(px, py), cov);
    }
  }
}

template <class Sdf, class Paint>
void Fill(Image& img, Sdf sdf, Paint paint) {
  Fill(img, Bounds{0, 0, img.Width(), img.Height()}, sdf, paint);
}

// The pixel rectangle that covers r grown by margin.
Bounds Around(const RectF& r, float margin);

}  // namespace AssetGen
