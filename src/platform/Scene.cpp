/*
 * Owns a scene's objects and runs their components' frame callbacks. Objects are destroyed in two
 * steps: QueueDestroy marks an object and its children and lists them, and FlushDestroyed later
 * runs the destroy callbacks and only then frees the memory. In between, Find and the update loops
 * pass over what is marked, while pointers to it stay valid.
 */
#include "platform/Scene.h"

#include <algorithm>

#include "platform/Camera.h"
#include "platform/GameObject.h"

namespace Platform {

Scene::Scene(Engine& engine) : engine_(engine) {}

Scene::~Scene() { Clear(); }

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& o = *objects_.back();
  if (parent) {
    o.transform_.parent_ = parent;
    parent->children_.push_back(&o.transform_);
    o.Propagate();
    // QueueDestroy went through the parent's children before this one existed, so it has to be
    // queued here or it would outlive its parent.
    if (parent->gameObject().destroyPending_) QueueDestroy(o);
  }
  return o;
}

// Root objects win over nested ones of the same name; within each pass the first in the list is
// taken.
GameObject* Scene::Find(std::string_view name) const {
  for (const auto& o : objects_)
    if (!o->destroyPending_ && !o->transform_.parent_ && o->name_ == name) return o.get();
  for (const auto& o : objects_)
    if (!o->destroyPending_ && o->name_ == name) return o.get();
  return nullptr;
}

void Scene::Unregister(SpriteRenderer& r) { std::erase(sprites_, &r); }
void Scene::Unregister(Canvas& c) { std::erase(canvases_, &c); }

void Scene::StartAndUpdate() {
  // Components added by a callback lie beyond n and are left for the next call.
  const std::size_t n = components_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (!c->started_ && c->enabledState_ && !c->destroyPending_) {
      c->started_ = true;
      c->Start();
    }
  }
  // A separate pass, so that no Update runs before the Starts of this call are through.
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c->started_ && c->enabledState_ && !c->destroyPending_) c->Update();
  }
}

void Scene::LateUpdate() {
  const std::size_t n = components_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c->started_ && c->enabledState_ && !c->destroyPending_) c->LateUpdate();
  }
}

void Scene::QueueDestroy(GameObject& o) {
  if (o.destroyPending_) return;
  o.destroyPending_ = true;
  for (auto& c : o.components_) c->destroyPending_ = true;
  destroyObjects_.push_back(&o);
  for (Transform* child : o.transform_.children_) QueueDestroy(child->gameObject());
}

void Scene::QueueDestroy(Component& c) { destroyComponents_.push_back(&c); }

// awoken_ is cleared before OnDestroy so that the callback cannot run twice, and handles expire
// last, so they still hold during the callbacks.
void Scene::DestroyComponentNow(Component& c) {
  c.SetEnabledState(false);
  if (c.awoken_) {
    c.awoken_ = false;
    c.OnDestroy();
  }
  c.StopAllRoutines();
  c.Detach();
  c.ExpireHandles();
}

void Scene::DestroyNow(GameObject& o) {
  // The list may name an object again if a callback queues it, and dead_ makes the second visit
  // harmless.
  if (o.dead_) return;
  o.dead_ = true;
  // Careful: OnDisable/OnDestroy may add components or queue more objects; index, don't iterate.
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    o.components_[i]->destroyPending_ = true;
    DestroyComponentNow(*o.components_[i]);
  }
  // Only a living parent has to forget this object; a dead one is erased in the same flush.
  if (Transform* p = o.transform_.parent_; p && !p->gameObject().dead_) {
    std::erase(p->children_, &o.transform_);
    o.transform_.parent_ = nullptr;
  }
  o.ExpireHandles();
}

void Scene::FlushDestroyed() {
  if (destroyObjects_.empty() && destroyComponents_.empty()) return;
  bool anyObject = false;
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    // Callbacks may append to this list, so its size is read anew on each step.
    for (std::size_t i = 0; i < destroyObjects_.size(); ++i) {
      DestroyNow(*destroyObjects_[i]);
      anyObject = true;
    }
    destroyObjects_.clear();
    std::vector<Component*> comps;
    // Swapped out because callbacks may queue more components; the outer loop takes those in its
    // next round.
    comps.swap(destroyComponents_);
    // Passes over a component that was queued twice or went with its object; the memory is still
    // there to ask, since nothing is freed until the loop is over.
    for (Component* c : comps)
      if (!c->object_->dead_ && !c->Expired()) DestroyComponentNow(*c);
  }
  // These are plain pointers, so the expired ones must go before the owning lists below free the
  // components.
  std::erase_if(components_, [](Component* c) { return c->Expired(); });
  for (auto& o : objects_)
    if (!o->dead_) std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return c->Expired(); });
  if (anyObject) {
    // Children that a destroy callback moved out from under a dead parent become roots.
    for (auto& o : objects_)
      if (!o->dead_ && o->transform_.parent_ && o->transform_.parent_->gameObject().dead_)
        o->transform_.parent_ = nullptr;
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->dead_; });
  }
}

void Scene::Clear() {
  // Queuing the roots is enough here, as QueueDestroy takes their children along.
  for (auto& o : objects_)
    if (!o->transform_.parent_) QueueDestroy(*o);
  FlushDestroyed();
  // Objects made by destroy callbacks during the clear go as well.
  while (!objects_.empty()) {
    for (auto& o : objects_) QueueDestroy(*o);
    FlushDestroyed();
  }
}

}  // namespace Platform
