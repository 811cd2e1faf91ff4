/*
 * Turns margins into anchor settings, finds the screen bounds of a laid out rectangle, and makes
 * child objects that carry a RectTransform.
 */
#include "platform/RectTransform.h"

#include <algorithm>

#include "platform/GameObject.h"

namespace Platform {

void RectTransform::Stretch(float left, float bottom, float right, float top) {
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  sizeDelta_ = {-(left + right), -(bottom + top)};
  // The pivot's offset from the anchor point blends the two margins by its place between them.
  // With left 10, right 30 and pivot 0.5 the rectangle is 40 narrower than its parent and shifts
  // by 5 - 15 = -10.
  anchoredPosition_ = {left * (1 - pivot_.x) - right * pivot_.x, bottom * (1 - pivot_.y) - top * pivot_.y};
}

Rect RectTransform::ScreenRect() const {
  const float x0 = -pivot_.x * size_.x, y0 = -pivot_.y * size_.y;
  // All four corners are mapped, since under a rotation any of them may be the outermost.
  const Vec2 c[4] = {screen_.Apply(Vec2{x0, y0}), screen_.Apply(Vec2{x0 + size_.x, y0}),
                     screen_.Apply(Vec2{x0 + size_.x, y0 + size_.y}), screen_.Apply(Vec2{x0, y0 + size_.y})};
  float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
  for (const Vec2& p : c)
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  return {minX, minY, maxX - minX, maxY - minY};
}

GameObject& CreateUiObject(GameObject& parent, std::string name) {
  GameObject& o = parent.CreateChild(std::move(name));
  o.AddComponent<RectTransform>();
  return o;
}

}  // namespace Platform
