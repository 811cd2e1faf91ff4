#pragma once
// A full page of the app. A screen is its own scene object, shown by activating it; it reports
// back only through the callbacks of the param it was shown with.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/Component.h"
#include "platform/Math.h"

namespace Mahjong {

class BaseUIMain;

// Read-only after construction; concrete params derive from it.
class BaseScreenParam {
 public:
  virtual ~BaseScreenParam() = default;
  const std::function<void()> onExit;

 protected:
  explicit BaseScreenParam(std::function<void()> exit = nullptr) : onExit(std::move(exit)) {}
};

class BaseScreen : public Platform::Component {
 public:
  // Runs Init the first time, clears the pending action, activates the screen's object.
  // Subclasses call it first, then read their param (ignoring a param of another class).
  virtual void Show(std::shared_ptr<const BaseScreenParam> param);
  virtual void Hide();
  // Hide, then onExit if set.
  virtual void Back();
  // No popup is open over it.
  bool CanBack() const;
  void Connect(BaseUIMain& owner) { main = &owner; }
  bool IsInit() const { return isInit; }
  bool HasAction() const { return hasAction; }
  Platform::Vec2 CanvasSize() const { return canvasSize; }

 protected:
  virtual void Init();
  // The back key: Back when no popup is open.
  void Update() override;
  // The press-to-action delay of every screen button: click sound, 0.08 s, then the action;
  // a press while one is pending is ignored.
  void ToAction(std::function<void()> action);

  Platform::Vec2 canvasSize{1080, 1920};
  std::function<void()> onExit;
  bool isInit = false;
  BaseUIMain* main = nullptr;
  bool hasAction = false;
  // The back key that opened this page (in the frame it was shown) does not also close it.
  bool BackKeyDown() const;

 private:
  std::uint64_t shownFrame = 0;
  Platform::Routine DelayedAction(std::function<void()> action);
};

}  // namespace Mahjong
