#include "app/ButtonFocus.h"

#include <algorithm>
#include <cmath>

#include "app/UiKit.h"
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Graphic.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/Selectable.h"
#include "platform/UiSystem.h"

namespace Mahjong {

using Platform::GameObject;
using Platform::Selectable;
using Platform::Vec2;

namespace {

constexpr int RingCanvasOrder = 1000;  // above every popup and overlay
constexpr float RingWidth = 8;         // canvas units
const Platform::Color RingColor{0.1f, 0.55f, 1.0f, 1};

// The piece a tap at its own centre would press: the one in front there, not one under a popup.
bool Reachable(const Platform::UiSystem& ui, Selectable& s) {
  auto* rect = s.gameObject().GetComponent<Platform::RectTransform>();
  if (!rect || !rect->LaidOut() || !s.IsInteractable()) return false;
  const Platform::Rect r = rect->ScreenRect();
  if (r.w <= 0 || r.h <= 0) return false;
  const Platform::Graphic* hit = ui.Raycast(r.Center());
  for (const Platform::Transform* t = hit ? &hit->transform() : nullptr; t; t = t->Parent()) {
    if (auto* found = t->gameObject().GetComponent<Selectable>(); found && found->IsActiveAndEnabled())
      return found == &s;
  }
  return false;
}

void Collect(GameObject& o, std::vector<Selectable*>& out) {
  if (!o.ActiveInHierarchy()) return;
  if (auto* s = o.GetComponent<Selectable>(); s && s->IsActiveAndEnabled()) out.push_back(s);
  for (Platform::Transform* child : o.transform().Children()) Collect(child->gameObject(), out);
}

void Bar(GameObject& ring, const char* name, Vec2 min, Vec2 max, Vec2 pivot, Vec2 size) {
  GameObject& bar = Platform::CreateUiObject(ring, name);
  auto& rect = UiKit::RectOf(bar);
  rect.SetAnchors(min, max);
  rect.SetPivot(pivot);
  rect.SetAnchoredPosition({0, 0});
  rect.SetSizeDelta(size);
  auto& image = bar.AddComponent<Platform::Image>(RingColor);
  image.SetRaycastTarget(false);
}

}  // namespace

ButtonFocus& ButtonFocus::Create(Platform::Scene& scene) {
  GameObject& canvas = scene.CreateObject("ButtonFocusCanvas");
  canvas.AddComponent<Platform::Canvas>(Vec2{1080, 1920}, 0.5f, RingCanvasOrder);
  auto& focus = canvas.AddComponent<ButtonFocus>();
  GameObject& ring = Platform::CreateUiObject(canvas, "ButtonFocusRing");
  auto& rect = UiKit::RectOf(ring);
  rect.SetAnchors({0, 0}, {0, 0});
  rect.SetPivot({0, 0});
  // Four bars just outside the button's rectangle, so its own look stays as it is.
  Bar(ring, "Left", {0, 0}, {0, 1}, {1, 0.5f}, {RingWidth, 2 * RingWidth});
  Bar(ring, "Right", {1, 0}, {1, 1}, {0, 0.5f}, {RingWidth, 2 * RingWidth});
  Bar(ring, "Top", {0, 1}, {1, 1}, {0.5f, 0}, {0, RingWidth});
  Bar(ring, "Bottom", {0, 0}, {1, 0}, {0.5f, 1}, {0, RingWidth});
  ring.SetActive(false);
  focus.ring_ = &ring;
  return focus;
}

Selectable* ButtonFocus::Focused() const { return keyboard_ ? focused_.Get() : nullptr; }

const std::vector<Selectable*>& ButtonFocus::Reachable() {
  std::vector<Selectable*> all;
  for (Platform::Canvas* canvas : scene().Canvases()) Collect(canvas->gameObject(), all);
  reachable_.clear();
  const auto& ui = engine().ui();
  for (Selectable* s : all)
    if (Mahjong::Reachable(ui, *s)) reachable_.push_back(s);
  // Reading order: rows from the top (y up), within a row from the left. Pieces whose centres lie
  // within a third of the smaller height of each other share a row.
  std::stable_sort(reachable_.begin(), reachable_.end(), [](Selectable* a, Selectable* b) {
    const Platform::Rect ra = a->gameObject().GetComponent<Platform::RectTransform>()->ScreenRect();
    const Platform::Rect rb = b->gameObject().GetComponent<Platform::RectTransform>()->ScreenRect();
    const float dy = ra.Center().y - rb.Center().y;
    if (std::fabs(dy) > std::min(ra.h, rb.h) / 3) return dy > 0;
    return ra.Center().x < rb.Center().x;
  });
  return reachable_;
}

void ButtonFocus::Step(int by) {
  const auto& list = Reachable();
  if (list.empty()) {
    focused_.Reset();
    return;
  }
  const auto at = std::find(list.begin(), list.end(), focused_.Get());
  if (at == list.end() || !keyboard_) {
    // The first press shows the first (or, going back, the last) button.
    focused_ = by > 0 ? list.front() : list.back();
    return;
  }
  const auto n = static_cast<long>(list.size());
  const long next = ((at - list.begin()) + by + n) % n;
  focused_ = list[static_cast<std::size_t>(next)];
}

void ButtonFocus::LateUpdate() {
  auto& in = engine().input();
  using Platform::Key;
  const bool shift = in.GetKey(Key::LeftShift) || in.GetKey(Key::RightShift);
  int step = 0;
  if (in.GetKeyDown(Key::Tab)) step = shift ? -1 : 1;
  if (!in.ArrowsClaimed()) {
    if (in.GetKeyDown(Key::Up) || in.GetKeyDown(Key::Left)) step = -1;
    if (in.GetKeyDown(Key::Down) || in.GetKeyDown(Key::Right)) step = 1;
  }
  if (in.TouchCount() > 0 && in.GetTouch(0).phase == Platform::TouchPhase::Began) keyboard_ = false;
  // The board took the arrows back from the ring.
  if (keyboard_ && !in.ButtonFocusShown()) keyboard_ = false;
  if (step != 0) {
    Step(step);
    keyboard_ = focused_.Get() != nullptr;
  } else if (keyboard_) {
    // The screen changed under the focus (a popup came or went): the new front's first button.
    const auto& list = Reachable();
    if (std::find(list.begin(), list.end(), focused_.Get()) == list.end())
      focused_ = list.empty() ? Platform::Weak<Selectable>() : Platform::Weak<Selectable>(list.front());
    Selectable* s = focused_.Get();
    if (s && (in.GetKeyDown(Key::Return) || in.GetKeyDown(Key::KeypadEnter))) s->Click();
  }
  in.SetButtonFocusShown(keyboard_ && focused_.Get());
  PlaceRing();
}

void ButtonFocus::PlaceRing() {
  Selectable* s = Focused();
  auto* target = s ? s->gameObject().GetComponent<Platform::RectTransform>() : nullptr;
  const float scale = gameObject().GetComponent<Platform::Canvas>()->ScaleFactor();
  ring_->SetActive(target != nullptr && scale > 0);
  if (!target || scale <= 0) return;
  const Platform::Rect r = target->ScreenRect();
  auto& rect = UiKit::RectOf(*ring_);
  rect.SetAnchoredPosition({r.x / scale, r.y / scale});
  rect.SetSizeDelta({r.w / scale, r.h / scale});
}

}  // namespace Mahjong
