/*
 * Shows a long column of rows through a small pool of row objects. Drags, the wheel and glides
 * change only position_, which Clamp holds between 0 and MaxPosition; Refresh, run at the end of
 * LateUpdate, turns it into placed and bound rows. One piece of the content may be kept, with
 * seen_ recording where it stood, and KeepInView corrects position_ when a layout has shifted it.
 */
#include "platform/ScrollList.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Graphic.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/RectTransform.h"
#include "platform/Selectable.h"
#include "platform/Tweens.h"
#include "platform/UiSystem.h"

namespace Platform {

namespace {
// Pixels of change that count as a relayout, not as rounding.
constexpr float MovedPixels = 0.5f;
}  // namespace

void ScrollList::Awake() {
  auto* rect = gameObject().GetComponent<RectTransform>();
  if (!rect) rect = &gameObject().AddComponent<RectTransform>();
  rect->SetClipChildren(true);
  // The whole view takes the wheel and drags, the gaps between rows and their labels too.
  if (!gameObject().GetComponent<Graphic>()) gameObject().AddComponent<Image>(Color::Clear());
  content_ = &CreateUiObject(gameObject(), "Content");
  content_->GetComponent<RectTransform>()->Stretch();
}

void ScrollList::Setup(int count, MakeItem make, BindItem bind) {
  make_ = std::move(make);
  bind_ = std::move(bind);
  for (Slot& s : slots_) s.index = -1;  // everything is bound anew
  SetCount(count);
}

void ScrollList::SetCount(int count) {
  count_ = std::max(0, count);
  for (Slot& s : slots_) s.index = -1;
  Clamp(position_);
  Refresh();
}

void ScrollList::SetItemHeight(float itemHeight) {
  if (itemHeight == itemHeight_) return;
  itemHeight_ = itemHeight;
  for (Slot& s : slots_) {
    if (auto* r = s.object->GetComponent<RectTransform>()) r->SetSizeDelta({0, itemHeight_});
    s.index = -1;
  }
  Clamp(position_);
  Refresh();
}

float ScrollList::MaxPosition() const {
  const auto* rect = gameObject().GetComponent<RectTransform>();
  const float view = rect ? rect->Size().y : 0;
  // No gap follows the last row: 10 rows of 40 with spacing 10 make 490, so a view of 200 scrolls
  // up to 290. With no rows the total is -10, raised to 0.
  const float total = static_cast<float>(count_) * (itemHeight_ + spacing_) - spacing_;
  return std::max(0.f, total - view);
}

void ScrollList::Clamp(float position) { position_ = std::clamp(position, 0.f, MaxPosition()); }

void ScrollList::Stop() {
  glide_.Kill(false);
  velocity_ = 0;
  kept_ = {};
  keptRow_ = -1;
}

void ScrollList::SetPosition(float position) {
  Stop();
  Clamp(position);
}

void ScrollList::GlideTo(float position, float seconds) {
  Stop();
  if (Tweens::ReducedMotion() || seconds <= 0) {
    Clamp(position);
    return;
  }
  glide_ =
      Tweens::Float(position_, position, seconds, [this](float p) { Clamp(p); }).SetEase(Ease::OutQuad).SetLink(*this);
}

GameObject* ScrollList::ItemAt(int index) const {
  for (const Slot& s : slots_)
    if (s.index == index && s.object->ActiveSelf()) return s.object;
  return nullptr;
}

// Climbs to the direct child of content_ and gives the index bound to it now, which changes when
// the row is reused.
int ScrollList::RowOf(const RectTransform& piece) const {
  for (const Transform* t = &piece.transform(); t; t = t->Parent()) {
    if (t->Parent() != &content_->transform()) continue;
    for (const Slot& s : slots_)
      if (&s.object->transform() == t) return s.index;
    return -1;
  }
  return -1;
}

// A positive result means the content has to go up. With the view from 100 to 500, a piece from 80
// to 120 gives 20 and one from 480 to 530 gives -30. If something can't be measured, seen is left
// untouched.
float ScrollList::Shortfall(const RectTransform& piece, Seen* seen) const {
  const auto* rect = gameObject().GetComponent<RectTransform>();
  if (!rect || !rect->LaidOut() || !piece.LaidOut() || !piece.gameObject().ActiveInHierarchy()) return 0;
  const Rect view = rect->ScreenRect(), r = piece.ScreenRect();
  if (seen) {
    // The position the layout showed, told by where the piece's row stood in the view.
    float laid = position_;
    const Transform* row = &piece.transform();
    while (row && row->Parent() != &content_->transform()) row = row->Parent();
    const auto* rowRect = row ? row->gameObject().GetComponent<RectTransform>() : nullptr;
    const int index = RowOf(piece);
    if (rowRect && rowRect->LaidOut() && index >= 0 && rect->Size().y > 0) {
      const Rect at = rowRect->ScreenRect();
      // A row's top is laid out position minus RowTop above the view's top, so the position can be
      // read back: with RowTop 150 and the row's top 60 pixels above the view's at 2 pixels per
      // unit, laid is 150 + 30 = 180.
      laid = RowTop(index) + (at.y + at.h - view.y - view.h) * rect->Size().y / view.h;
    }
    *seen = {r.y - view.y, r.h, view.h, r.y + r.h / 2, laid};
  }
  const float top = view.y + view.h, pieceTop = r.y + r.h;
  // y is up: a piece above the view (or taller than it) has its top brought down to the view's top,
  // one below it its bottom up to the view's bottom.
  if (r.h >= view.h || pieceTop > top) return top - pieceTop;
  if (r.y < view.y) return view.y - r.y;
  return 0;
}

float ScrollList::ScrollIntoView(const RectTransform& piece) {
  const auto* rect = gameObject().GetComponent<RectTransform>();
  Keep(piece);
  const float up = Shortfall(piece, nullptr);
  if (up == 0 || !rect || rect->Size().y <= 0) return 0;
  const float perUnit = rect->ScreenRect().h / rect->Size().y;
  const float before = position_;
  Clamp(position_ + up / perUnit);
  Refresh();
  // Clamp may have cut the move short, so the distance really moved is measured. Adding it to the
  // kept centre makes the new place the one KeepInView returns to.
  const float moved = (position_ - before) * perUnit;
  seen_.centre += moved;
  return moved;
}

void ScrollList::Keep(const RectTransform& piece) {
  glide_.Kill(false);
  velocity_ = 0;
  kept_ = Weak<const RectTransform>(&piece);
  keptRow_ = RowOf(piece);
  Shortfall(piece, &seen_);
}

void ScrollList::KeepInView() {
  const RectTransform* piece = kept_.Get();
  if (!piece || dragging_) return;
  if (RowOf(*piece) != keptRow_) {
    // The piece's row was made over for another index: only the row itself can be shown now.
    const float top = RowTop(keptRow_);
    const auto* rect = gameObject().GetComponent<RectTransform>();
    const float view = rect ? rect->Size().y : 0;
    // These positions show the row whole. Row 6 with height 40, spacing 10 and a view of 200
    // allows 140 to 300, so position 0 becomes 140.
    if (keptRow_ >= 0) Clamp(std::clamp(position_, top + itemHeight_ - view, top));
    kept_ = {};
    keptRow_ = -1;
    return;
  }
  Seen now;
  Shortfall(*piece, &now);
  const auto* rect = gameObject().GetComponent<RectTransform>();
  if (now.view <= 0 || !rect || rect->Size().y <= 0) return;  // not laid out yet
  if (seen_.view <= 0) seen_ = now;                           // kept before its first layout
  const float perUnit = now.view / rect->Size().y;
  // Back to where it stood, within the view (its top in view when it is taller than the view).
  const float low = now.laid - now.bottom / perUnit;                             // its bottom at the view's
  const float high = now.laid + (now.view - now.height - now.bottom) / perUnit;  // its top at the view's
  // Offsets start from now.laid because the pixels were measured in that layout; from position_, a
  // scroll not yet laid out would count twice. At 2 pixels per unit, with view 400, height 40,
  // bottom -20 and the centre 40 pixels below the kept one, low is +10, high +190 and back +20, so
  // the list moves 20 units.
  const float back = now.laid + (seen_.centre - now.centre) / perUnit;
  // std::clamp needs its lower bound not above the upper one, which rounding could break when the
  // piece nearly fills the view.
  const float to = now.height >= now.view ? high : std::clamp(back, std::min(low, high), high);
  if (std::fabs(to - position_) * perUnit < MovedPixels) return;
  Clamp(to);
  Refresh();
}

void ScrollList::Drag(float dy) {
  glide_.Kill(false);
  kept_ = {};
  dragging_ = true;
  const float dt = engine().time().unscaledDeltaTime;
  const float before = position_;
  Clamp(position_ + dy);
  // Measured after Clamp, so pulling against an end adds no speed. Each frame goes halfway to the
  // new speed: 10 units in 0.02 s is 500, which takes 0 to 250, then 375.
  if (dt > 0) velocity_ = Lerp(velocity_, (position_ - before) / dt, 0.5f);
}

void ScrollList::EndDrag() { dragging_ = false; }

void ScrollList::Wheel(float steps) {
  Stop();
  Clamp(position_ - steps * (itemHeight_ + spacing_));
}

void ScrollList::Update() {
  // A tap on a piece of the content keeps that piece in view (and stops a glide).
  const Input& in = engine().input();
  for (int i = 0; i < in.TouchCount(); ++i) {
    const Touch& t = in.GetTouch(i);
    if (t.phase != TouchPhase::Began) continue;
    const Graphic* hit = engine().ui().Raycast(t.position);
    if (!hit || hit->gameObject().GetComponentInParent<ScrollList>() != this) continue;
    // The hit graphic may lie deep inside a control, so the walk climbs to the nearest Selectable
    // and keeps that.
    for (const Transform* x = &hit->transform(); x && x != &transform(); x = x->Parent())
      if (x->gameObject().GetComponent<Selectable>()) {
        if (const auto* piece = x->gameObject().GetComponent<RectTransform>()) Keep(*piece);
        break;
      }
  }
  if (dragging_ || std::fabs(velocity_) < 1) {
    if (!dragging_) velocity_ = 0;
    return;
  }
  const float dt = engine().time().unscaledDeltaTime;
  const float before = position_;
  Clamp(position_ + velocity_ * dt);
  // The slowing depends on elapsed time, not on frames: 400 units per second falls to 54 after one
  // second.
  velocity_ *= std::pow(0.135f, dt);
  if (position_ == before) velocity_ = 0;  // reached an end
}

void ScrollList::LateUpdate() {
  Clamp(position_);  // the view may have grown
  KeepInView();
  Refresh();
}

void ScrollList::Refresh() {
  if (!content_ || !make_) return;
  const auto* rect = gameObject().GetComponent<RectTransform>();
  const float view = rect ? rect->Size().y : 0;
  const float step = itemHeight_ + spacing_;
  if (step <= 0) return;
  // One row more than fits, since a partly scrolled view cuts a row at both ends: a view of 200
  // with step 50 needs 5, and position 130 shows rows 2 to 6.
  const int needed = std::min(count_, static_cast<int>(std::ceil(view / step)) + 1);
  while (static_cast<int>(slots_.size()) < needed) {
    GameObject& item = make_(*content_);
    if (auto* r = item.GetComponent<RectTransform>()) {
      r->SetAnchors({0, 1}, {1, 1});
      r->SetPivot({0.5f, 1});
      r->SetSizeDelta({0, itemHeight_});
    }
    slots_.push_back({&item, -1});
  }
  const int first = static_cast<int>(std::floor(position_ / step));
  const int n = static_cast<int>(slots_.size());
  used_.assign(static_cast<std::size_t>(n), 0);
  for (int k = 0; k < n; ++k) {
    const int index = first + k;
    if (index >= count_ || k >= needed) continue;
    // Index modulo n gives neighbouring rows different slots and leaves a row in its slot while it
    // stays in view. With 5 slots, going from rows 2 to 6 to rows 3 to 7 binds only row 7, in slot
    // 2 that row 2 left.
    Slot& s = slots_[static_cast<std::size_t>(index % n)];
    used_[static_cast<std::size_t>(index % n)] = 1;
    s.object->SetActive(true);
    if (auto* r = s.object->GetComponent<RectTransform>()) r->SetAnchoredPosition({0, -(RowTop(index) - position_)});
    if (s.index != index) {
      s.index = index;
      if (bind_) bind_(*s.object, index);
    }
  }
  for (int k = 0; k < n; ++k)
    if (!used_[static_cast<std::size_t>(k)]) {
      slots_[static_cast<std::size_t>(k)].object->SetActive(false);
      // Forgetting the index makes the slot bind afresh when it is shown again.
      slots_[static_cast<std::size_t>(k)].index = -1;
    }
}

}  // namespace Platform
