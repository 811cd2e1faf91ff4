/*
 * Works out how many screen pixels one canvas unit covers. ScalerFactor fits the reference
 * resolution to the screen, ScaleFactor enlarges that as far as the room allows, and Size and
 * ExtraScale are derived from the result.
 */
#include "platform/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"

namespace Platform {

float Canvas::ScalerFactor() const {
  const float w = static_cast<float>(engine().ScreenWidth()), h = static_cast<float>(engine().ScreenHeight());
  if (reference_.x <= 0 || reference_.y <= 0 || w <= 0 || h <= 0) return 1;
  if (scale_ == Scale::Expand) return std::min(w / reference_.x, h / reference_.y);
  // Blending logarithms lets opposite ratios cancel: width at 2 and height at 0.5, matched at 0.5,
  // give 1 where a plain average gives 1.25.
  const float lw = std::log2(w / reference_.x), lh = std::log2(h / reference_.y);
  return std::exp2(Lerp(lw, lh, match_));
}

float Canvas::ScaleFactor() const {
  const float k = ScalerFactor();
  if (uiScale_ == 1) return k;
  const float w = static_cast<float>(engine().ScreenWidth()), h = static_cast<float>(engine().ScreenHeight());
  float most = k * uiScale_;
  if (room_.x > 0) most = std::min(most, w / room_.x);
  if (room_.y > 0) most = std::min(most, h / room_.y);
  // With k 1 and UI scale 2, room for 1.5 gives 1.5; room for 0.8 still gives 1.
  return std::max(k, most);
}

float Canvas::ExtraScale() const {
  if (uiScale_ <= 1) return 1;
  return std::max(1.f, uiScale_ * ScalerFactor() / ScaleFactor());
}

Vec2 Canvas::Size() const {
  const float k = ScaleFactor();
  return {static_cast<float>(engine().ScreenWidth()) / k, static_cast<float>(engine().ScreenHeight()) / k};
}

void Canvas::Attach() {
  if (!gameObject().GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
  scene().Register(*this);
}

void Canvas::Detach() { scene().Unregister(*this); }

}  // namespace Platform
