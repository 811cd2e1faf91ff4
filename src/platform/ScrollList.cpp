#include "platform/ScrollList.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"

namespace Platform {

void ScrollList::Awake() {
  auto* rect = gameObject().GetComponent<RectTransform>();
  if (!rect) rect = &gameObject().AddComponent<RectTransform>();
  rect->SetClipChildren(true);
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
  SetPosition(position_);
  Refresh();
}

float ScrollList::MaxPosition() const {
  const auto* rect = gameObject().GetComponent<RectTransform>();
  const float view = rect ? rect->Size().y : 0;
  const float total = static_cast<float>(count_) * (itemHeight_ + spacing_) - spacing_;
  return std::max(0.f, total - view);
}

void ScrollList::SetPosition(float position) { position_ = std::clamp(position, 0.f, MaxPosition()); }

GameObject* ScrollList::ItemAt(int index) const {
  for (const Slot& s : slots_)
    if (s.index == index && s.object->ActiveSelf()) return s.object;
  return nullptr;
}

void ScrollList::Drag(float dy) {
  dragging_ = true;
  const float dt = engine().time().unscaledDeltaTime;
  const float before = position_;
  SetPosition(position_ + dy);
  if (dt > 0) velocity_ = Lerp(velocity_, (position_ - before) / dt, 0.5f);
}

void ScrollList::EndDrag() { dragging_ = false; }

void ScrollList::Wheel(float steps) {
  velocity_ = 0;
  SetPosition(position_ - steps * (itemHeight_ + spacing_));
}

void ScrollList::Update() {
  if (dragging_ || std::fabs(velocity_) < 1) {
    if (!dragging_) velocity_ = 0;
    return;
  }
  const float dt = engine().time().unscaledDeltaTime;
  const float before = position_;
  SetPosition(position_ + velocity_ * dt);
  velocity_ *= std::pow(0.135f, dt);
  if (position_ == before) velocity_ = 0;  // reached an end
}

void ScrollList::Refresh() {
  if (!content_ || !make_) return;
  const auto* rect = gameObject().GetComponent<RectTransform>();
  const float view = rect ? rect->Size().y : 0;
  const float step = itemHeight_ + spacing_;
  if (step <= 0) return;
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
    Slot& s = slots_[static_cast<std::size_t>(index % n)];
    used_[static_cast<std::size_t>(index % n)] = 1;
    s.object->SetActive(true);
    if (auto* r = s.object->GetComponent<RectTransform>())
      r->SetAnchoredPosition({0, -(static_cast<float>(index) * step - position_)});
    if (s.index != index) {
      s.index = index;
      if (bind_) bind_(*s.object, index);
    }
  }
  for (int k = 0; k < n; ++k)
    if (!used_[static_cast<std::size_t>(k)]) {
      slots_[static_cast<std::size_t>(k)].object->SetActive(false);
      slots_[static_cast<std::size_t>(k)].index = -1;
    }
}

}  // namespace Platform
