/*
 * Rescales a block each frame from its content size, the parent canvas's size and the margin, then
 * optionally stretches its rectangle into the height left over at that scale.
 */
#include "app/FitToCanvas.h"

#include <algorithm>

#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Transform.h"

namespace Mahjong {

float FitToCanvas::Factor(Platform::Vec2 content, Platform::Vec2 canvas, Platform::Vec2 margin, float most) {
  if (content.x <= 0 || content.y <= 0) return 1;
  // Never so small that nothing can be read: below this the window is simply too small.
  return std::clamp(std::min((canvas.x - margin.x) / content.x, (canvas.y - margin.y) / content.y), 0.2f,
                    std::max(1.f, most));
}

void FitToCanvas::LateUpdate() {
  const auto* canvas = gameObject().GetComponentInParent<Platform::Canvas>();
  if (!canvas) return;
  const float k = Factor(content, canvas->Size(), margin, canvas->ExtraScale());
  gameObject().transform().SetLocalScale({k, k, 1});
  auto* rect = gameObject().GetComponent<Platform::RectTransform>();
  if (!growHeight || !rect) return;
  // The first height seen is kept as the base, so growth is worked out afresh and never adds up
  // over frames: content 1500 high on a canvas of 2000 at scale 1, no margin, grows by 500.
  if (builtHeight < 0) builtHeight = rect->SizeDelta().y;
  grown = std::max(0.f, (canvas->Size().y - margin.y) / k - content.y);
  rect->SetSizeDelta({rect->SizeDelta().x, builtHeight + grown});
}

}  // namespace Mahjong
