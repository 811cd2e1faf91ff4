/*
 * Ties a UI piece to its RectTransform when it wakes and works out the colour it draws with.
 */
#include "platform/Graphic.h"

#include "base/Log.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"

#include <fmt/format.h>

namespace Platform {

void Graphic::Awake() {
  rect_ = gameObject().GetComponent<RectTransform>();
  if (!rect_) {
    Mahjong::WarningLog(fmt::format("UI object '{}' has no RectTransform; one is added", gameObject().Name()));
    rect_ = &gameObject().AddComponent<RectTransform>();
  }
}

Color Graphic::DrawColor() const {
  Color c = color_ * stateTint_;
  // Before Awake there is no rectangle to fade by.
  if (rect_) c.a *= rect_->Alpha();
  return c;
}

}  // namespace Platform
