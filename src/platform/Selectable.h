#pragma once
// Base of the UI pieces a pointer presses (buttons, toggles, text inputs): the interactable flag
// and the colour tint of each state, applied to the target graphic (by default the object's first
// Graphic). A press counts as a click when the pointer is released over the same piece.

#include "platform/Component.h"
#include "platform/Math.h"

namespace Platform {

class Graphic;

struct SelectableColors {
  Color normal = Color::White();
  Color highlighted = {0.96f, 0.96f, 0.96f, 1};
  Color pressed = {0.78f, 0.78f, 0.78f, 1};
  Color disabled = {0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component {
 public:
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  // Its own flag and those of the canvas groups above it.
  bool IsInteractable() const;
  void SetTargetGraphic(Graphic* g) { target_ = g; }
  Graphic* TargetGraphic() const { return target_; }
  void SetColors(const SelectableColors& c) { colors_ = c; }
  bool IsPressed() const { return pressed_; }
  bool IsHovered() const { return hovered_; }

  // Called by the UI system.
  void SetPressed(bool on) { pressed_ = on; }
  void SetHovered(bool on) { hovered_ = on; }
  virtual void Click() {}

 protected:
  void Awake() override;
  void LateUpdate() override;  // applies the tint of the current state
  void OnDisable() override;

 private:
  Graphic* target_ = nullptr;
  SelectableColors colors_;
  bool interactable_ = true, pressed_ = false, hovered_ = false;
};

}  // namespace Platform
