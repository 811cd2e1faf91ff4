#include "app/TutorialFollower.h"

#include "gameplay/TutorialManager.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/RectTransform.h"

namespace Mahjong {

namespace {
// Frames between two taps: a tap's press and release, and the step it starts.
constexpr int TapGap = 12;
}  // namespace

bool TutorialFollower::NextTap(Platform::Vec2& point) const {
  if (!tutorial.OverlayShown()) return false;
  const float w = float(engine().ScreenWidth()), h = float(engine().ScreenHeight());
  if (const Platform::Button* button = tutorial.ActiveButton()) {
    point = button->gameObject().GetComponent<Platform::RectTransform>()->ScreenRect().Center();
    return true;
  }
  const Platform::HighlightOverlay& overlay = tutorial.Overlay();
  const int index = !overlay.GetHole(1).Empty() && tapsOnHoles % 2 == 1 ? 1 : 0;
  const Platform::Hole& hole = overlay.GetHole(index);
  if (hole.Empty()) {
    point = {w * 0.5f, h * 0.5f};
    return true;
  }
  point = {(hole.left + hole.right) * 0.5f * w, (hole.top + hole.bottom) * 0.5f * h};
  return true;
}

void TutorialFollower::Update() {
  // The tiles of a step are tapped in turn, the first again when a new step shows.
  const int stepKey = static_cast<int>(tutorial.Type()) * 100 + tutorial.Step();
  if (stepKey != lastStep) {
    lastStep = stepKey;
    tapsOnHoles = 0;
    wait = 2;  // what the step shows is laid out first
  }
  if (wait > 0) {
    --wait;
    return;
  }
  Platform::Vec2 point;
  if (!NextTap(point)) return;
  engine().input().InjectTap(point);
  ++taps;
  ++tapsOnHoles;
  wait = TapGap;
}

}  // namespace Mahjong
