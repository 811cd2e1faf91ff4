/*
 * Runs one page from opening to closing. Show prepares it once and activates its object, then
 * Update watches the back key and Back hides the page before calling onExit. Button presses go
 * through ToAction, where hasAction holds off further presses.
 */
#include "app/BaseScreen.h"

#include "app/BaseUIMain.h"
#include "app/UiConfig.h"
#include "gameplay/AudioManager.h"
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"

namespace Mahjong {

void BaseScreen::Init() {
  // The enclosing canvas's size, or the standard screen without one.
  canvasSize = {UiConfig::StandardScreen[0], UiConfig::StandardScreen[1]};
  if (auto* canvas = gameObject().GetComponentInParent<Platform::Canvas>()) {
    const Platform::Vec2 size = canvas->Size();
    if (size.x > 0 && size.y > 0) canvasSize = size;
  }
  isInit = true;
}

void BaseScreen::Show(std::shared_ptr<const BaseScreenParam>) {
  if (!isInit) Init();
  hasAction = false;
  // BackKeyDown compares against this frame: a page shown in frame 100 by the back key ignores
  // that press and listens from 101.
  shownFrame = engine().time().frameCount;
  gameObject().SetActive(true);
}

bool BaseScreen::BackKeyDown() const {
  return engine().input().BackKeyDown() && engine().time().frameCount != shownFrame;
}

void BaseScreen::Hide() { gameObject().SetActive(false); }

void BaseScreen::Back() {
  Hide();
  if (onExit) onExit();
}

bool BaseScreen::CanBack() const { return main == nullptr || !main->HasPopupShowed(); }

void BaseScreen::Update() {
  if (BackKeyDown() && CanBack()) Back();
}

void BaseScreen::ToAction(std::function<void()> action) {
  if (hasAction) return;
  PlaySfx(&AssetHolder::clickBtn);
  hasAction = true;
  StartRoutine(DelayedAction(std::move(action)));
}

Platform::Routine BaseScreen::DelayedAction(std::function<void()> action) {
  co_await Platform::WaitForSeconds{UiConfig::ButtonPressTime};
  if (action) action();
  // Cleared after the action has run, so a ToAction made from inside it is dropped too, unless the
  // action shows this page again.
  hasAction = false;
}

}  // namespace Mahjong
