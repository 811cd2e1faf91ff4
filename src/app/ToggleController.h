#pragma once
// The animated on/off switch of the settings: a press slides the handle across while the two
// icons cross-fade (under reduced motion the handle jumps and only the icons fade); the change is
// reported when the slide ends. Each switch keeps its own progress, so two switches pressed
// together both finish.

#include <string>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Math.h"

namespace Platform {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace Platform

namespace Mahjong {

class ToggleController : public Platform::Component {
 public:
  // Builds a switch named `name` (its button carries the name) under parent.
  static ToggleController& Build(Platform::GameObject& parent, const std::string& name, Platform::Vec2 pos);

  // The state at once, without animation and without the event.
  void Setup(bool on);
  // The press: starts the slide (a press during a slide is ignored).
  void Switching();
  // The two words on the switch, in the current language.
  void Localize();
  bool IsOn() const { return isOn; }
  bool IsSwitching() const { return switching; }

  Platform::Event<bool> OnValueChange;
  float speed = 4;  // progress per second of each of the three steps

 protected:
  void Update() override;

 private:
  void Place(float t);

  Platform::Button* toggle = nullptr;
  Platform::Image* toggleBg = nullptr;
  Platform::RectTransform* handle = nullptr;
  Platform::Text* onIcon = nullptr;
  Platform::Text* offIcon = nullptr;
  float onPosX = 0, offPosX = 0;
  float t = 0;
  bool isOn = false;
  bool switching = false;
};

}  // namespace Mahjong
