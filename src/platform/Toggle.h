#pragma once
// An on/off UI piece: a click flips it; the mark object is shown while it is on.

#include "platform/Event.h"
#include "platform/Selectable.h"

namespace Platform {

class GameObject;

class Toggle : public Selectable {
 public:
  explicit Toggle(bool isOn = false) : isOn_(isOn) {}

  bool IsOn() const { return isOn_; }
  // With notify, onValueChanged is raised when the state changes.
  void SetIsOn(bool on, bool notify = true);
  void SetMark(GameObject* mark);
  Event<bool> onValueChanged;

  void Click() override {
    if (IsInteractable()) SetIsOn(!isOn_);
  }

 private:
  void ShowMark();
  bool isOn_;
  GameObject* mark_ = nullptr;
};

}  // namespace Platform
