/*
 * Computes the distance from a point to the edge of a shape, negative inside, which Fill turns
 * into pixel coverage. Around gives the pixel area to pass along with such a shape, rounded
 * outward so no partly covered pixel is cut off.
 */
#include "Shapes.h"

namespace AssetGen {

float RoundRectSdf(float x, float y, const RectF& r, float radius) {
  // A radius above half the shorter side is cut to it, so a 40 by 10 box given 20 becomes a pill
  // with radius 5.
  radius = std::min({radius, r.Width() * 0.5f, r.Height() * 0.5f});
  const float qx = std::abs(x - r.CenterX()) - (r.Width() * 0.5f - radius);
  const float qy = std::abs(y - r.CenterY()) - (r.Height() * 0.5f - radius);
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

float CircleSdf(float x, float y, float cx, float cy, float radius) { return std::hypot(x - cx, y - cy) - radius; }

float SegmentSdf(float x, float y, float ax, float ay, float bx, float by, float hw) {
  const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
  const float len2 = dx * dx + dy * dy;
  // A segment of zero length keeps t at 0 and acts as a circle around a, avoiding a division by
  // zero.
  const float t = len2 > 0.0f ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0.0f;
  return std::hypot(px - dx * t, py - dy * t) - hw;
}

float PolygonSdf(float x, float y, const float* xy, int count) {
  // Distance to the nearest edge, signed by the even-odd inside test.
  float best = 1e30f;
  bool inside = false;
  for (int i = 0, j = count - 1; i < count; j = i++) {
    const float ax = xy[j * 2], ay = xy[j * 2 + 1], bx = xy[i * 2], by = xy[i * 2 + 1];
    best = std::min(best, SegmentSdf(x, y, ax, ay, bx, by, 0.0f));
    if ((by > y) != (ay > y) && x < (ax - bx) * (y - by) / (ay - by) + bx) inside = !inside;
  }
  return inside ? -best : best;
}

Bounds Around(const RectF& r, float margin) {
  return {static_cast<int>(std::floor(r.x0 - margin)), static_cast<int>(std::floor(r.y0 - margin)),
          static_cast<int>(std::ceil(r.x1 + margin)), static_cast<int>(std::ceil(r.y1 + margin))};
}

}  // namespace AssetGen
