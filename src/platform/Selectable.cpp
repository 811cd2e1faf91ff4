/*
 * Tints a target graphic in LateUpdate according to the interactable, pressed and hovered flags.
 */
#include "platform/Selectable.h"

#include "platform/GameObject.h"
#include "platform/Graphic.h"
#include "platform/RectTransform.h"

namespace Platform {

void Selectable::Awake() {
  if (!target_) target_ = gameObject().GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const {
  if (!interactable_) return false;
  const auto* r = gameObject().GetComponent<RectTransform>();
  return !r || r->Interactable();
}

void Selectable::LateUpdate() {
  if (!target_) return;
  // Disabled wins over pressed, and pressed over hovered.
  const Color tint = !IsInteractable() ? colors_.disabled
                     : pressed_        ? colors_.pressed
                     : hovered_        ? colors_.highlighted
                                       : colors_.normal;
  target_->SetStateTint(tint);
}

// Otherwise a piece disabled in mid-press would come back still tinted as pressed.
void Selectable::OnDisable() { pressed_ = hovered_ = false; }

}  // namespace Platform
