#include "platform/Graphic.h"

#include <SDL_log.h>

#include "platform/GameObject.h"
#include "platform/RectTransform.h"

namespace Platform {

void Graphic::Awake() {
  rect_ = gameObject().GetComponent<RectTransform>();
  if (!rect_) {
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "UI object '%s' has no RectTransform; one is added",
                gameObject().Name().c_str());
    rect_ = &gameObject().AddComponent<RectTransform>();
  }
}

Color Graphic::DrawColor() const {
  Color c = color_ * stateTint_;
  if (rect_) c.a *= rect_->Alpha();
  return c;
}

}  // namespace Platform
