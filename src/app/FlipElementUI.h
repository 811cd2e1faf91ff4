#pragma once
// A two-faced button that turns about its vertical axis between an up face and a down face.

#include "platform/Component.h"
#include "platform/Tween.h"

namespace Platform {
class Button;
}

namespace Mahjong {

class FlipElementUI : public Platform::Component {
 public:
  FlipElementUI(Platform::Button& upButton, Platform::Button& downButton, float animTime = 0.15f)
      : upButton(upButton), downButton(downButton), animTime(animTime) {}

  // Turns to the face asked for (nothing when it shows, or is turning to, that face): out to
  // edge-on, face swapped, back; both buttons take no press meanwhile. Asked for the other face
  // during a turn, it turns on to that one.
  void Toggle(bool isUp);
  // Shows the face at once.
  void Flip(bool isUp);
  void SetInteractable(bool on);
  bool Up() const { return up; }
  // The face shown once the turn in progress ends.
  bool Target() const { return target; }

 private:
  Platform::Button& upButton;
  Platform::Button& downButton;
  float animTime;
  bool up = true;
  bool target = true;
  Platform::Tween turn;
};

}  // namespace Mahjong
