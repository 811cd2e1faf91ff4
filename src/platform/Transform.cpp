/*
 * Keeps the parent and child links of the scene tree and works out world values from local ones.
 * Only local values are stored, so a world query climbs the parent chain, and a world setter takes
 * the parent's part out again before storing. A child's place in its parent's list is its sibling
 * index.
 */
#include "platform/Transform.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/GameObject.h"

namespace Platform {

Transform* Transform::GetChild(int index) const {
  return index >= 0 && index < ChildCount() ? children_[static_cast<std::size_t>(index)] : nullptr;
}

// A transform counts as its own child here, which is how SetParent also refuses to make it its own
// parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  assert(!(parent && parent->IsChildOf(*this)) && "a transform cannot become its own descendant");
  if (parent && parent->IsChildOf(*this)) return;
  // Read before relinking, since world values are computed through the parent held at that moment.
  const Vec3 worldPos = Position();
  const float worldRot = Rotation();
  const Vec3 worldScale = LossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    const Vec3 ps = parent_ ? parent_->LossyScale() : Vec3{1, 1, 1};
    // A parent axis scaled to almost zero can't be divided out, so the world scale is stored
    // unchanged. Otherwise a world scale of 2 under a parent of 4 gives a local 0.5.
    auto div = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
    localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
  }
  owner_.HierarchyActivityChanged();
}

int Transform::SiblingIndex() const {
  if (!parent_) return 0;
  const auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  std::erase(s, this);
  // Clamped after the erase, so the index counts the other siblings: with two of them, 1 << 30
  // becomes 2, the end.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

Affine Transform::LocalToWorld() const {
  Affine m = LocalMatrix();
  for (const Transform* p = parent_; p; p = p->parent_) m = p->LocalMatrix() * m;
  return m;
}

Vec3 Transform::Position() const { return parent_ ? parent_->LocalToWorld().Apply(localPosition_) : localPosition_; }

void Transform::SetPosition(Vec3 world) {
  localPosition_ = parent_ ? parent_->LocalToWorld().Inverse().Apply(world) : world;
}

float Transform::Rotation() const {
  float r = localRotation_;
  for (const Transform* p = parent_; p; p = p->parent_) r += p->localRotation_;
  return r;
}

void Transform::SetRotation(float worldDegrees) {
  localRotation_ = worldDegrees - (parent_ ? parent_->Rotation() : 0.f);
}

Vec3 Transform::LossyScale() const {
  Vec3 s = localScale_;
  for (const Transform* p = parent_; p; p = p->parent_)
    s = {s.x * p->localScale_.x, s.y * p->localScale_.y, s.z * p->localScale_.z};
  return s;
}

}  // namespace Platform
