#include "gameplay/UserInput.h"

#include "platform/Engine.h"
#include "platform/UiSystem.h"

namespace Mahjong {

void UserInput::MUpdate() {
  isMouseDownOnCanvas = false;
  isMouseDown = false;
  auto& input = engine.input();
  if (input.TouchCount() == 0) return;
  // Only the first current touch counts: a second finger that lands while it is held is not read.
  const Platform::Touch& touch = input.GetTouch(0);
  if (touch.phase == Platform::TouchPhase::Began) {
    isMouseDown = !engine.ui().IsTouchOverUI(touch.fingerId);
    isMouseDownOnCanvas = true;
  }
  mousePosition = touch.position;
}

}  // namespace Mahjong
