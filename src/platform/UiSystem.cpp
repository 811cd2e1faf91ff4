/*
 * Places the canvases' rectangles on the screen, then serves input and drawing from the result.
 * Layout walks each canvas's tree from parent to child, writing matrix, alpha, flags and clip into
 * the RectTransforms and adding graphics to drawList_ in drawing order. Draw goes through that
 * list forwards and Raycast backwards, so what is drawn last is hit first; both need a Layout
 * before them. ProcessInput follows each finger from press to release through pointers_, holding
 * its targets weakly because they may vanish in between.
 */
#include "platform/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Graphic.h"
#include "platform/RectTransform.h"
#include "platform/ScrollList.h"
#include "platform/Selectable.h"
#include "platform/TextInput.h"

namespace Platform {
namespace {

// Rectangles that do not meet give size 0, not a negative one: x spans 0 to 10 and 20 to 30 yield
// width max(0, 10 - 20) = 0.
Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

}  // namespace

void UiSystem::Layout() {
  drawList_.clear();
  canvases_ = engine_.scene().Canvases();
  // Insertion sort: stable without the buffer std::stable_sort allocates, and canvases are few.
  for (std::size_t i = 1; i < canvases_.size(); ++i)
    for (std::size_t j = i; j > 0 && canvases_[j]->SortingOrder() < canvases_[j - 1]->SortingOrder(); --j)
      std::swap(canvases_[j], canvases_[j - 1]);
  const float w = static_cast<float>(engine_.ScreenWidth()), h = static_cast<float>(engine_.ScreenHeight());
  for (Canvas* canvas : canvases_) {
    if (!canvas->IsActiveAndEnabled()) continue;
    GameObject& root = canvas->gameObject();
    auto* rect = root.GetComponent<RectTransform>();
    if (!rect) continue;
    const float k = canvas->ScaleFactor();
    rect->size_ = {w / k, h / k};
    Affine m;
    m.a = m.d = k;
    // Local coordinates start at the pivot. With pivot 0.5 on 1080 pixels at scale 2, the root is
    // 540 units wide and its left edge, unit -270, maps to 540 - 540 = pixel 0.
    m.tx = rect->pivot_.x * w, m.ty = rect->pivot_.y * h;
    rect->screen_ = m;
    rect->alpha_ = 1, rect->interactable_ = true, rect->blocksRaycasts_ = true, rect->clipped_ = false;
    rect->laidOut_ = true;
    const Parent top{rect->size_, rect->pivot_, m, 1, true, true, false, {}};
    for (Transform* child : root.transform().Children()) LayoutNode(child->gameObject(), top);
  }
}

void UiSystem::LayoutNode(GameObject& object, const Parent& parent) {
  if (!object.ActiveInHierarchy() || object.IsDestroyed()) return;
  auto* r = object.GetComponent<RectTransform>();
  if (!r) return;  // a non-UI object ends the UI tree below it
  // The parent's low corner measured from its pivot: 200 units wide with pivot 0.5 starts at -100.
  const Vec2 pmin{-parent.pivot.x * parent.size.x, -parent.pivot.y * parent.size.y};
  const Vec2 aMin{pmin.x + r->anchorMin_.x * parent.size.x, pmin.y + r->anchorMin_.y * parent.size.y};
  const Vec2 aMax{pmin.x + r->anchorMax_.x * parent.size.x, pmin.y + r->anchorMax_.y * parent.size.y};
  // sizeDelta is added to the distance between the anchors, split by the pivot. In a parent
  // spanning -100 to 100, anchors 0 and 1 with sizeDelta -20 and pivot 0.5 give -90 to 90, a width
  // of 180; equal anchors leave sizeDelta as the width.
  const Vec2 mn{aMin.x + r->anchoredPosition_.x - r->sizeDelta_.x * r->pivot_.x,
                aMin.y + r->anchoredPosition_.y - r->sizeDelta_.y * r->pivot_.y};
  const Vec2 mx{aMax.x + r->anchoredPosition_.x + r->sizeDelta_.x * (1 - r->pivot_.x),
                aMax.y + r->anchoredPosition_.y + r->sizeDelta_.y * (1 - r->pivot_.y)};
  r->size_ = {std::max(0.f, mx.x - mn.x), std::max(0.f, mx.y - mn.y)};
  const Vec3 pivotPos{mn.x + r->size_.x * r->pivot_.x, mn.y + r->size_.y * r->pivot_.y, 0};
  const Transform& t = object.transform();
  r->screen_ = parent.matrix * Affine::Trs(pivotPos, t.LocalRotation(), t.LocalScale());

  float alpha = parent.alpha;
  bool interactable = parent.interactable, blocks = parent.blocks;
  for (const auto& c : object.Components()) {
    if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->Enabled()) {
      alpha *= g->Alpha();
      interactable = interactable && g->Interactable();
      blocks = blocks && g->BlocksRaycasts();
    }
  }
  r->alpha_ = alpha, r->interactable_ = interactable, r->blocksRaycasts_ = blocks;
  r->clipped_ = parent.clipped, r->clip_ = parent.clip;
  r->laidOut_ = true;
  // Added before the children are visited, so children draw over their parent and later siblings
  // over earlier ones.
  for (const auto& c : object.Components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->IsActiveAndEnabled()) drawList_.push_back(g);

  Parent next{r->size_, r->pivot_, r->screen_, alpha, interactable, blocks, parent.clipped, parent.clip};
  if (r->clipChildren_) {
    // Affects the children only; the object itself keeps its parent's clip. Nested clips
    // intersect, so an inner one cannot show more than the outer.
    const Rect own = r->ScreenRect();
    next.clip = parent.clipped ? Intersect(parent.clip, own) : own;
    next.clipped = true;
  }
  for (Transform* child : object.transform().Children()) LayoutNode(child->gameObject(), next);
}

Graphic* UiSystem::Raycast(Vec2 p) const {
  for (auto it = drawList_.rbegin(); it != drawList_.rend(); ++it) {
    Graphic* g = *it;
    const RectTransform* r = g->Rect();
    // Interactable is not asked here: a graphic that is not interactable still stops the point
    // from reaching what lies behind it. The active state is asked again because it can change
    // after Layout.
    if (!r || !g->RaycastTarget() || !r->BlocksRaycasts() || !g->IsActiveAndEnabled()) continue;
    if (r->Clipped() && !r->Clip().Contains(p)) continue;
    if (r->ScreenRect().Contains(p)) return g;
  }
  return nullptr;
}

bool UiSystem::IsTouchOverUI(int fingerId) const {
  const Touch* t = engine_.input().FindTouch(fingerId);
  return t && IsPointerOverUI(t->position);
}

Selectable* UiSystem::SelectableAt(Vec2 screen) const {
  Graphic* hit = Raycast(screen);
  if (!hit) return nullptr;
  // Climbs from the hit graphic to the nearest active Selectable, so a label inside a button
  // presses the button. The search ends at the canvas, and nothing behind the hit graphic is
  // tried.
  for (Transform* t = &hit->transform(); t; t = t->Parent()) {
    GameObject& o = t->gameObject();
    if (auto* s = o.GetComponent<Selectable>(); s && s->IsActiveAndEnabled()) return s;
    if (o.GetComponent<Canvas>()) break;
  }
  return nullptr;
}

void UiSystem::ProcessInput() {
  const Input& in = engine_.input();
  for (int i = 0; i < in.TouchCount(); ++i) {
    const Touch& t = in.GetTouch(i);
    auto p =
        std::find_if(pointers_.begin(), pointers_.end(), [&](const Pointer& x) { return x.fingerId == t.fingerId; });
    if (t.phase == TouchPhase::Began) {
      Selectable* sel = SelectableAt(t.position);
      Graphic* hit = Raycast(t.position);
      ScrollList* scroll = hit ? hit->gameObject().GetComponentInParent<ScrollList>() : nullptr;
      // Runs before the interactable check below, so pressing the focused field itself keeps its
      // focus even when it takes no press.
      if (TextInput* f = focused_.Get(); f && f != sel) f->Focus(false);
      if (sel && !sel->IsInteractable()) sel = nullptr;
      if (sel) sel->SetPressed(true);
      if (p != pointers_.end()) pointers_.erase(p);
      pointers_.push_back({t.fingerId, Weak<Selectable>(sel), Weak<ScrollList>(scroll), t.position, false});
      continue;
    }
    if (p == pointers_.end()) continue;
    if (t.phase == TouchPhase::Moved) {
      ScrollList* scroll = p->scroll.Get();
      const Vec2 d = t.position - p->start;
      // Both axes count: a move of (9, 8) is 12.04 pixels and passes the default 12. The press is
      // then given up, so the release ends the drag instead of clicking.
      if (scroll && !p->dragging && std::hypot(d.x, d.y) > dragThreshold_) {
        p->dragging = true;
        if (Selectable* s = p->press.Get()) s->SetPressed(false);
        p->press.Reset();
      }
      if (scroll && p->dragging) {
        const auto* r = scroll->gameObject().GetComponent<RectTransform>();
        // Finger pixels become list units: at a scale of 2 a move of 30 pixels scrolls 15. A scale
        // of 0 moves nothing instead of dividing by zero.
        const float k = r ? std::hypot(r->ScreenMatrix().c, r->ScreenMatrix().d) : 1.f;
        scroll->Drag(k > 0 ? t.deltaPosition.y / k : 0);
      }
    } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      if (p->dragging) {
        if (ScrollList* s = p->scroll.Get()) s->EndDrag();
      } else if (Selectable* s = p->press.Get()) {
        s->SetPressed(false);
        // A cancelled touch lifts the press without a click; an ended one clicks only when
        // released over the pressed object or a descendant of it.
        if (t.phase == TouchPhase::Ended) {
          Graphic* hit = Raycast(t.position);
          bool over = false;
          for (Transform* x = hit ? &hit->transform() : nullptr; x && !over; x = x->Parent())
            over = &x->gameObject() == &s->gameObject();
          if (over) {
            if (auto* ti = dynamic_cast<TextInput*>(s)) focused_ = Weak<TextInput>(ti);
            s->Click();
          }
        }
      }
      pointers_.erase(p);
    }
  }
  // Pointers whose touch is gone without an end (a reset input) are dropped.
  std::erase_if(pointers_, [&](const Pointer& x) { return !in.FindTouch(x.fingerId); });

  if (engine_.graphics().Mode() == Backend::Window) {
    Selectable* over = SelectableAt(in.MousePosition());
    if (Selectable* old = hovered_.Get(); old && old != over) old->SetHovered(false);
    if (over) over->SetHovered(true);
    hovered_ = Weak<Selectable>(over);
  }
  if (in.MouseWheel() != 0)
    if (Graphic* hit = Raycast(in.MousePosition()))
      if (auto* scroll = hit->gameObject().GetComponentInParent<ScrollList>()) scroll->Wheel(in.MouseWheel());

  if (TextInput* f = focused_.Get()) {
    if (!f->IsFocused() || !f->IsActiveAndEnabled()) {
      focused_.Reset();
    } else {
      // Text goes in before the keys are looked at, so characters typed in the same frame as
      // Return are still entered.
      f->Type(in.TextTyped());
      if (in.GetKeyDown(Key::Backspace)) f->Backspace();
      if (in.GetKeyDown(Key::Return) || in.GetKeyDown(Key::KeypadEnter)) {
        f->Focus(false);
        focused_.Reset();
      }
    }
  }
}

void UiSystem::Prepare(Graphics& graphics) {
  if (graphics.Mode() == Backend::Null) return;
  Layout();
  for (Graphic* g : drawList_)
    if (g->Rect()) g->Prepare(graphics);
}

void UiSystem::Draw(Graphics& graphics) {
  if (graphics.Mode() == Backend::Null) return;
  // Mirrors the clip last set, so SetClip is called only where neighbours in the list differ; this
  // counts on no clip being set on entry.
  bool clipped = false;
  Rect clip{};
  for (Graphic* g : drawList_) {
    const RectTransform* r = g->Rect();
    if (!r) continue;
    if (r->Clipped() != clipped || (clipped && !(r->Clip() == clip))) {
      clipped = r->Clipped(), clip = r->Clip();
      graphics.SetClip(clipped ? &clip : nullptr);
    }
    g->Draw(graphics);
  }
  if (clipped) graphics.SetClip(nullptr);
  graphics.Flush();
}

}  // namespace Platform
