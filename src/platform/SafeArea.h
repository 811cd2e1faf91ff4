#pragma once
// Fits its object's rectangle to the screen's safe area (the part free of notches and rounded
// corners), whenever that area or the screen size changes.

#include "platform/Component.h"
#include "platform/Math.h"

namespace Platform {

class SafeArea : public Component {
 public:
  // Sets the anchors to the safe area now.
  void Apply();
  // The safe area last applied, in screen pixels (y up; y is the bottom inset).
  Rect LastApplied() const { return applied_; }

 protected:
  void Awake() override { Apply(); }
  void Update() override;

 private:
  Rect applied_{};
  int screenW_ = 0, screenH_ = 0;
};

}  // namespace Platform
