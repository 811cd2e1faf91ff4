/*
 * Carries an object's components through attaching, waking, enabling and disabling, and hands the
 * object to the scene for destruction. SetActive and changes higher in the tree both go through
 * Propagate, which recomputes the inherited state, applies it to the components and then descends
 * to the children.
 */
#include "platform/GameObject.h"

#include "platform/Engine.h"
#include "platform/Scene.h"

namespace Platform {

GameObject::GameObject(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

Engine& GameObject::engine() const { return scene_.engine(); }

GameObject& GameObject::CreateChild(std::string name) { return scene_.CreateObject(std::move(name), &transform_); }

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component& ref = *c;
  ref.object_ = this;
  components_.push_back(std::move(c));
  scene_.AddComponent(ref);
  // The component is owned, listed and known to the scene before its hooks run, so Awake can
  // already find it and its siblings.
  ref.Attach();
  if (activeInHierarchy_ && !destroyPending_) {
    // Set before the call, so a SetActive inside Awake cannot wake it twice. On an inactive object
    // Awake waits for ApplyComponentStates.
    ref.awoken_ = true;
    ref.Awake();
    if (!ref.destroyPending_) ref.SetEnabledState(ref.enabled_);
  }
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Propagate();
}

void GameObject::HierarchyActivityChanged() { Propagate(); }

void GameObject::Propagate() {
  const Transform* p = transform_.Parent();
  const bool now = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
  if (now == activeInHierarchy_) return;  // the children depend on this state only
  activeInHierarchy_ = now;
  ApplyComponentStates();
  // Careful: OnEnable/OnDisable may reparent children, so the list is indexed afresh each step.
  const auto& children = transform_.Children();
  for (std::size_t i = 0; i < children.size(); ++i) children[i]->gameObject().Propagate();
}

void GameObject::ApplyComponentStates() {
  // Indexed with the size read afresh, because a hook may add components and move the vector's
  // storage.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.destroyPending_) continue;
    if (activeInHierarchy_) {
      if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
      }
      c.SetEnabledState(c.enabled_ && activeInHierarchy_);
    } else {
      c.SetEnabledState(false);
      c.StopAllRoutines();
    }
  }
}

void GameObject::Destroy() {
  if (destroyPending_) return;
  scene_.QueueDestroy(*this);
}

}  // namespace Platform
