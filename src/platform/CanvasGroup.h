#pragma once
// Fades and gates a UI subtree: its alpha multiplies everything below; interactable false makes the
// selectables below ignore presses; blocksRaycasts false lets pointers pass through.

#include "platform/Component.h"

namespace Platform {

class CanvasGroup : public Component {
 public:
  float Alpha() const { return alpha_; }
  void SetAlpha(float a) { alpha_ = a; }
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  bool BlocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }

 private:
  float alpha_ = 1;
  bool interactable_ = true, blocksRaycasts_ = true;
};

}  // namespace Platform
