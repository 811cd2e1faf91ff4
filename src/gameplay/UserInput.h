#pragma once
// The touch reader of the game controller: once per frame it notes whether the first touch began
// this frame, and whether it began off every UI element.

#include "platform/Math.h"

namespace Platform {
class Engine;
}

namespace Mahjong {

class UserInput {
 public:
  explicit UserInput(Platform::Engine& engine) : engine(engine) {}

  // Reads this frame's touches; call once per frame before the other accessors.
  void MUpdate();

  bool IsMouseDownOnCanvas() const { return isMouseDownOnCanvas; }  // began this frame, anywhere
  bool IsMouseDown() const { return isMouseDown; }                  // began this frame, off the UI
  Platform::Vec2 MousePosition() const { return mousePosition; }    // kept when there is no touch

 private:
  Platform::Engine& engine;
  bool isMouseDownOnCanvas = false;
  bool isMouseDown = false;
  Platform::Vec2 mousePosition{};
};

}  // namespace Mahjong
