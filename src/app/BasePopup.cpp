/*
 * Takes a popup from shown to hidden. Show runs Init if needed, restores the panel and resets the
 * flags; the back key, ToExit or a caller then starts DoDeactivate, which animates, waits and ends
 * in HidePanel. isActivated drops when closing begins, isActive only once the panel is hidden.
 */
#include "app/BasePopup.h"

#include "app/UiConfig.h"
#include "gameplay/AudioManager.h"
#include "platform/CanvasGroup.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Tweens.h"

namespace Mahjong {

void BasePopup::Init() { isInit = true; }

void BasePopup::Show(std::shared_ptr<const BasePopupParam>) {
  if (!isInit) Init();
  if (panel) {
    panel->SetActive(true);
    // The hide animation leaves the panel shrunk and transparent, so scale and alpha are put back
    // before it is shown again.
    panel->transform().SetLocalScale({1, 1, 1});
    if (auto* group = panel->GetComponent<Platform::CanvasGroup>()) group->SetAlpha(1);
  }
  isActivated = true;
  isActive = true;
  hasAction = false;
  // Lets BackKeyDown ignore a press from this same frame, which would otherwise close the popup as
  // it opens.
  shownFrame = engine().time().frameCount;
}

bool BasePopup::BackKeyDown() const {
  return engine().input().BackKeyDown() && engine().time().frameCount != shownFrame;
}

void BasePopup::Hide() { StartRoutine(DoDeactivate(onExit)); }

void BasePopup::Deactivate(std::function<void()> callback) { StartRoutine(DoDeactivate(std::move(callback))); }

void BasePopup::HidePanel(std::function<void()> callback) {
  if (panel) panel->SetActive(false);
  isActive = false;
  if (callback) callback();
}

void BasePopup::PlayHideAnimation() {
  if (!panel) return;
  if (!Platform::Tweens::ReducedMotion())
    Platform::Tweens::Scale(panel->transform(), 0.85f, hideAnimTime).SetEase(Platform::Ease::InBack);
  if (auto* group = panel->GetComponent<Platform::CanvasGroup>()) Platform::Tweens::Fade(*group, 0, hideAnimTime);
}

Platform::Routine BasePopup::DoDeactivate(std::function<void()> callback) {
  // Cleared before the wait, so the back key cannot start a second close during the animation.
  isActivated = false;
  PlayHideAnimation();
  co_await Platform::WaitForSeconds{Platform::Tweens::MotionTime(hideAnimTime)};
  HidePanel(std::move(callback));
}

void BasePopup::Update() {
  if (isActivated && BackKeyDown()) Hide();
}

void BasePopup::ToExit() {
  if (hasAction) return;
  PlaySfx(&AssetHolder::clickBtn);
  hasAction = true;
  StartRoutine(DelayedExit());
}

Platform::Routine BasePopup::DelayedExit() {
  co_await Platform::WaitForSeconds{UiConfig::ButtonPressTime};
  Hide();
}

}  // namespace Mahjong
