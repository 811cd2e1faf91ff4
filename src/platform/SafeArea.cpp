/*
 * Turns the engine's safe area into anchors, as fractions of the screen, and repeats this from
 * Update when the area or the screen size differs from the values last recorded.
 */
#include "platform/SafeArea.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"

namespace Platform {

void SafeArea::Apply() {
  Engine& e = engine();
  applied_ = e.SafeArea();
  screenW_ = e.ScreenWidth(), screenH_ = e.ScreenHeight();
  auto* r = gameObject().GetComponent<RectTransform>();
  if (!r || screenW_ <= 0 || screenH_ <= 0) return;
  const float w = static_cast<float>(screenW_), h = static_cast<float>(screenH_);
  // On a screen 2000 wide, an area with x 100 and w 1800 gives anchors 0.05 and 0.95; the zero
  // offset and size below make the rectangle span exactly these.
  r->SetAnchors({applied_.x / w, applied_.y / h}, {(applied_.x + applied_.w) / w, (applied_.y + applied_.h) / h});
  r->SetAnchoredPosition({0, 0});
  r->SetSizeDelta({0, 0});
}

void SafeArea::Update() {
  Engine& e = engine();
  if (e.SafeArea() != applied_ || e.ScreenWidth() != screenW_ || e.ScreenHeight() != screenH_) Apply();
}

}  // namespace Platform
