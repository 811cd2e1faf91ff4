/*
 * Holds an on/off state and brings the mark object in line with it before listeners are told of a
 * change.
 */
#include "platform/Toggle.h"

#include "platform/GameObject.h"

namespace Platform {

void Toggle::SetIsOn(bool on, bool notify) {
  if (on == isOn_) return;
  isOn_ = on;
  ShowMark();
  if (notify) onValueChanged.Raise(isOn_);
}

void Toggle::SetMark(GameObject* mark) {
  mark_ = mark;
  ShowMark();
}

void Toggle::ShowMark() {
  if (mark_) mark_->SetActive(isOn_);
}

}  // namespace Platform
