#pragma once
// A dialog laid over the current page. The popup's object stays active; its child panel is shown
// and hidden. Closing plays the "hide" animation, then deactivates the panel.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/Component.h"

namespace Platform {
class Button;
class GameObject;
}  // namespace Platform

namespace Mahjong {

class BasePopupParam {
 public:
  virtual ~BasePopupParam() = default;
  const std::function<void()> onExit;

 protected:
  explicit BasePopupParam(std::function<void()> exit = nullptr) : onExit(std::move(exit)) {}
};

class BasePopup : public Platform::Component {
 public:
  static constexpr const char* HideParam = "hide";

  // panel: the visible dialog, a child object of the popup's own.
  explicit BasePopup(Platform::GameObject* panel = nullptr) : panel(panel) {}

  // Init the first time, the panel shown, the back key accepted; the pending action cleared.
  virtual void Show(std::shared_ptr<const BasePopupParam> param);
  // The closing animation, then onExit.
  virtual void Hide();
  // The closing animation, then the given callback instead of onExit.
  virtual void Deactivate(std::function<void()> callback);
  // Closes at once without the animation, then the callback.
  void HidePanel(std::function<void()> callback);

  bool IsActive() const { return isActive; }
  bool IsActivated() const { return isActivated; }
  bool HasAction() const { return hasAction; }
  void SetPanel(Platform::GameObject* p) { panel = p; }
  Platform::GameObject* Panel() const { return panel; }

  float hideAnimTime = 0.25f;

 protected:
  virtual void Init();
  // The back key closes an open popup (no click sound, no delay).
  void Update() override;
  // The guarded close of the close buttons: click sound, 0.08 s, Hide. Later presses are ignored
  // until the popup is shown again.
  virtual void ToExit();
  // The "hide" animation of the panel; popups may replace it.
  virtual void PlayHideAnimation();

  Platform::GameObject* panel;
  Platform::Button* exitBtn = nullptr;
  Platform::Button* exitBtn2 = nullptr;
  std::function<void()> onExit;
  bool isInit = false;
  bool isActivated = false;
  bool hasAction = false;
  // The back key that opened this popup (in the frame it was shown) does not also close it.
  bool BackKeyDown() const;

 private:
  std::uint64_t shownFrame = 0;
  Platform::Routine DoDeactivate(std::function<void()> callback);
  Platform::Routine DelayedExit();
  bool isActive = false;
};

}  // namespace Mahjong
