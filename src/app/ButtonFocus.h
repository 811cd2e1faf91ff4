#pragma once
// The keyboard's focus over the UI: Tab (Shift+Tab back) walks the buttons a tap could reach now,
// top to bottom and left to right, on whatever screen or popup is in front; Return presses the
// focused one. On screens without a board the arrows walk too. A ring drawn above everything shows
// the focus once a key has been used, on every screen, until the next touch. A button of a scroll
// list is reached even when it is scrolled out of the list's view: focusing it scrolls it in.

#include <vector>

#include "platform/Component.h"
#include "platform/Tracked.h"

namespace Platform {
class GameObject;
class RectTransform;
class ScrollList;
class Selectable;
}  // namespace Platform

namespace Mahjong {

class ButtonFocus : public Platform::Component {
 public:
  // Makes its own canvas and ring in the scene.
  static ButtonFocus& Create(Platform::Scene& scene);

  // The focused piece while the ring shows, else null.
  Platform::Selectable* Focused() const;
  // The pieces Tab walks now, in its order. Careful: valid until the next frame.
  const std::vector<Platform::Selectable*>& Reachable();

 protected:
  void LateUpdate() override;

 private:
  void Step(int by);
  void Focus(Platform::Selectable* s);
  void PlaceRing();

  Platform::Weak<Platform::Selectable> focused_;
  std::vector<Platform::Selectable*> reachable_;
  std::vector<Platform::ScrollList*> lists_;  // of the pieces reached in view, Reachable's scratch
  float ringShift_ = 0;                       // screen pixels a scroll into view moved the focus this frame
  Platform::GameObject* ring_ = nullptr;
  bool keyboard_ = false;  // a key was used since the last touch
};

}  // namespace Mahjong
