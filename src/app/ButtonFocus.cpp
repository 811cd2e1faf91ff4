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
#include "platform/ScrollList.h"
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

// A piece scrolled out of its list's view: Tab reaches it when the list itself is in front.
bool ScrolledOut(Selectable& s) {
  auto* rect = s.gameObject().GetComponent<Platform::RectTransform>();
  if (!rect || !rect->LaidOut() || !rect->Clipped() || !s.IsInteractable()) return false;
  const Platform::Rect r = rect->ScreenRect();
  return r.w > 0 && r.h > 0 && !rect->Clip().Contains(r.Center());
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
  lists_.clear();
  const auto& ui = engine().ui();
  for (Selectable* s : all)
    if (Mahjong::Reachable(ui, *s)) {
      reachable_.push_back(s);
      if (auto* list = s->gameObject().GetComponentInParent<Platform::ScrollList>()) lists_.push_back(list);
    }
  // A list with a piece in front is in front: its pieces scrolled out are reached too.
  for (Selectable* s : all)
    if (ScrolledOut(*s)) {
      auto* list = s->gameObject().GetComponentInParent<Platform::ScrollList>();
      if (list && std::find(lists_.begin(), lists_.end(), list) != lists_.end()) reachable_.push_back(s);
    }
  // Reading order: rows from the top (y up), within a row from the left. Pieces whose centres lie
  // within a third of the smaller height of each other share a row. A scroll list's pieces keep
  // together where the list's view stands, in their own order within it.
  std::stable_sort(reachable_.begin(), reachable_.end(), [](Selectable* a, Selectable* b) {
    const auto* la = a->gameObject().GetComponentInParent<Platform::ScrollList>();
    const auto* lb = b->gameObject().GetComponentInParent<Platform::ScrollList>();
    const bool together = la == lb;
    const Platform::Rect ra =
        ((together || !la) ? a->gameObject() : la->gameObject()).GetComponent<Platform::RectTransform>()->ScreenRect();
    const Platform::Rect rb =
        ((together || !lb) ? b->gameObject() : lb->gameObject()).GetComponent<Platform::RectTransform>()->ScreenRect();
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
    Focus(by > 0 ? list.front() : list.back());
    return;
  }
  const auto n = static_cast<long>(list.size());
  const long next = ((at - list.begin()) + by + n) % n;
  Focus(list[static_cast<std::size_t>(next)]);
}

void ButtonFocus::Focus(Selectable* s) {
  focused_ = s;
  // A piece of a scroll list is scrolled into its view and kept there through relayouts.
  auto* list = s ? s->gameObject().GetComponentInParent<Platform::ScrollList>() : nullptr;
  if (auto* rect = s ? s->gameObject().GetComponent<Platform::RectTransform>() : nullptr; list && rect)
    ringShift_ = list->ScrollIntoView(*rect);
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
    if (std::find(list.begin(), list.end(), focused_.Get()) == list.end()) Focus(list.empty() ? nullptr : list.front());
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
  Platform::Rect r = target ? target->ScreenRect() : Platform::Rect{};
  // Scrolled into view this frame: the layout shows the move only from the next one.
  r.y += ringShift_;
  ringShift_ = 0;
  // A piece dragged out of its list's view has no ring over whatever lies outside the list.
  const bool shown = target && scale > 0 && (!target->Clipped() || target->Clip().Contains(r.Center()));
  ring_->SetActive(shown);
  if (!shown) return;
  auto& rect = UiKit::RectOf(*ring_);
  rect.SetAnchoredPosition({r.x / scale, r.y / scale});
  rect.SetSizeDelta({r.w / scale, r.h / scale});
}

}  // namespace Mahjong
