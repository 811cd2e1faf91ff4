/*
 * Runs the on/off switch as a small state machine. A press calls Switching, which only marks the
 * slide as started; Update then advances the progress and Place draws it, and at the end Setup
 * fixes the new state before the event is raised. Until that moment isOn holds the old state, and
 * both Place and Switching rely on this to know the direction.
 */
#include "app/ToggleController.h"

#include <algorithm>

#include "app/Theme.h"
#include "app/UiKit.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"
#include "platform/Tweens.h"
#include "services/LocalizeUtils.h"

namespace Mahjong {

using namespace Platform;

namespace {
constexpr float Width = 200, Height = 96, HandleSize = 80, HandleOffset = 8, IconSize = 34;
// A word's box: the room beside the handle, a gap clear of it; a longer word shrinks to fit it.
constexpr float WordGap = 6, HandleSide = HandleOffset + HandleSize + WordGap;
// 200 - (8 + 80 + 6) - 8 = 98 units for a word.
constexpr float WordWidth = Width - HandleSide - HandleOffset;
}  // namespace

ToggleController& ToggleController::Build(GameObject& parent, const std::string& name, Vec2 pos) {
  GameObject& o = UiKit::Rect(parent, name, {1, 0.5f}, pos, {Width, Height});
  UiKit::RectOf(o).SetPivot({1, 0.5f});
  auto& c = o.AddComponent<ToggleController>();
  c.toggleBg = &UiKit::Panel(o, Theme::ToggleOff);
  c.toggle = &o.AddComponent<Button>();
  c.toggle->SetTargetGraphic(c.toggleBg);
  c.onIcon = &UiKit::Label(o, "On", "ON", 34, Color::White());
  UiKit::RectOf(c.onIcon->gameObject()).Stretch(HandleOffset, 0, HandleSide, 0);
  c.offIcon = &UiKit::Label(o, "Off", "OFF", 34, Theme::TextSoft);
  UiKit::RectOf(c.offIcon->gameObject()).Stretch(HandleSide, 0, HandleOffset, 0);
  GameObject& h = UiKit::Rect(o, "Handle", {0.5f, 0.5f}, {0, 0}, {HandleSize, HandleSize});
  UiKit::Panel(h, Theme::Handle).SetRaycastTarget(false);
  c.handle = h.GetComponent<RectTransform>();
  // 100 - 40 - 8 = 52 from the centre when on, and -52 when off, so the handle keeps a gap of 8 to
  // either end.
  c.onPosX = Width / 2 - HandleSize / 2 - HandleOffset;
  c.offPosX = -c.onPosX;
  c.toggle->onClick.Join([&c] { c.Switching(); });
  c.Localize();
  // Comes last, since it uses the handle, both words and the two positions set above.
  c.Setup(false);
  return c;
}

void ToggleController::Localize() {
  UiKit::SetFitted(*onIcon, Localization::LocalizeUtils::GetText("settings_on"), IconSize, WordWidth);
  UiKit::SetFitted(*offIcon, Localization::LocalizeUtils::GetText("settings_off"), IconSize, WordWidth);
}

// Also drops a slide in progress, whose event is then not raised. Both alphas go back to 1 because
// a fade leaves one word at 0.
void ToggleController::Setup(bool on) {
  isOn = on;
  switching = false;
  t = 0;
  toggleBg->SetColor(on ? Theme::ToggleOn : Theme::ToggleOff);
  handle->SetAnchoredPosition({on ? onPosX : offPosX, 0});
  onIcon->gameObject().SetActive(on);
  offIcon->gameObject().SetActive(!on);
  onIcon->SetAlpha(1);
  offIcon->SetAlpha(1);
}

void ToggleController::Switching() {
  if (switching) return;
  switching = true;
  t = 0;
  onIcon->gameObject().SetActive(true);
  offIcon->gameObject().SetActive(true);
  // The background takes the target state's colour at once; only the handle and the words move
  // gradually.
  toggleBg->SetColor(isOn ? Theme::ToggleOff : Theme::ToggleOn);
}

void ToggleController::Place(float k) {
  const float from = isOn ? onPosX : offPosX, to = isOn ? offPosX : onPosX;
  // Reduced motion: the handle jumps across while the icons still cross-fade.
  const float slide = Tweens::ReducedMotion() ? 1.f : k;
  // Turning off from 52 to -52, a progress of 0.25 puts the handle at 26.
  handle->SetAnchoredPosition({from + (to - from) * slide, 0});
  (isOn ? onIcon : offIcon)->SetAlpha(1 - k);
  (isOn ? offIcon : onIcon)->SetAlpha(k);
}

void ToggleController::Update() {
  if (!switching) return;
  // Three steps each move the progress: the two fades and the slide.
  t += 3 * speed * engine().time().deltaTime;
  // At the default speed of 4 the progress grows by 12 per second, so a slide takes about a
  // twelfth of a second. The clamp keeps a long frame from overshooting.
  Place(std::clamp(t, 0.f, 1.f));
  if (t <= 1) return;
  switching = false;
  t = 0;
  // Settled before the event, so a listener reads the new state from IsOn and may call Setup
  // itself without it being overwritten here.
  Setup(!isOn);
  OnValueChange.Raise(isOn);
}

}  // namespace Mahjong
