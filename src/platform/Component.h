#pragma once
// A behaviour attached to a scene object, stepped by the frame loop.
//
// Steps, each optional: Awake (inside AddComponent, or at the object's first activation),
// OnEnable / OnDisable (when it starts or stops taking part: activation, SetEnabled),
// Start (once, before its first Update), Update and LateUpdate (every frame while active and
// enabled), OnDestroy (at the frame's destroy point, if it had awoken). Settings a component
// needs in Awake go into its constructor: AddComponent<T>(args...) passes them on.

#include "platform/Routine.h"
#include "platform/Tracked.h"

namespace Platform {

class GameObject;
class Transform;
class Engine;
class Scene;

class Component : public Tracked {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *object_; }
  Transform& transform() const;
  Scene& scene() const;
  Engine& engine() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  // Removes this component at the frame's destroy point.
  void Destroy();
  bool IsDestroyed() const { return destroyPending_; }

  // Runs the routine at once up to its first wait. On an inactive object it is not run
  // (logged) and the returned handle is not running.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

 protected:
  Component() = default;
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Engine-side hooks of the built-in components (renderers, canvases): registration.
  virtual void Attach() {}
  virtual void Detach() {}

 private:
  friend class GameObject;
  friend class Scene;
  friend class RoutineRunner;
  void SetEnabledState(bool on);  // calls OnEnable / OnDisable when the state changes
  GameObject* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false, started_ = false, enabledState_ = false, destroyPending_ = false;
  int routineCount_ = 0;
};

}  // namespace Platform
