#pragma once
// A scene object: a name, a transform, an active flag and a list of components. Objects are made
// by Scene::CreateObject (or CreateChild) and owned by the scene; keep Weak<GameObject> handles to
// objects that may be destroyed while you hold them.

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Tracked.h"
#include "platform/Transform.h"

namespace Platform {

class Scene;
class Engine;

class GameObject : public Tracked {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return scene_; }
  Engine& engine() const;

  // A new object under this one.
  GameObject& CreateChild(std::string name);

  // Constructs T with args, attaches it and runs its Awake (and OnEnable) if the object is active.
  template <typename T, typename... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  // The first component of type T (or derived from it), or null.
  template <typename T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
    return nullptr;
  }
  // Searches this object, then its descendants depth first (inactive ones too).
  template <typename T>
  T* GetComponentInChildren() const {
    if (T* t = GetComponent<T>()) return t;
    for (const Transform* child : transform_.Children())
      if (T* t = child->gameObject().GetComponentInChildren<T>()) return t;
    return nullptr;
  }
  template <typename T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->Parent())
      if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  // Deactivation calls OnDisable and stops the routines of every component below.
  void SetActive(bool active);

  // The object and its descendants are removed at the frame's destroy point; until then they stay
  // usable and IsDestroyed answers true.
  void Destroy();
  bool IsDestroyed() const { return destroyPending_; }

 private:
  friend class Transform;
  friend class Scene;
  friend class Component;
  void Attach(std::unique_ptr<Component> c);
  // Re-evaluates the active-in-hierarchy state of this subtree after a change above it.
  void HierarchyActivityChanged();
  void Propagate();
  void ApplyComponentStates();

  Scene& scene_;
  std::string name_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true, activeInHierarchy_ = true, destroyPending_ = false, dead_ = false;
};

}  // namespace Platform
