/*
 * Tracks whether a component takes part, and passes its routines and destruction on to the engine
 * and scene. The accessors go through object_, which is still null in a constructor, so they must
 * wait until the component is attached.
 */
#include "platform/Component.h"

#include "base/Log.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

#include <fmt/format.h>

namespace Platform {

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
Scene& Component::scene() const { return object_->scene(); }
Engine& Component::engine() const { return object_->engine(); }

bool Component::IsActiveAndEnabled() const { return enabled_ && object_->ActiveInHierarchy() && !destroyPending_; }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before Awake only the flag changes; no hook runs.
  SetEnabledState(awoken_ && enabled_ && object_->ActiveInHierarchy() && !destroyPending_);
}

void Component::SetEnabledState(bool on) {
  if (on == enabledState_) return;
  // Stored before the hook, so a SetEnabled call made inside it compares against the new state.
  enabledState_ = on;
  if (on)
    OnEnable();
  else
    OnDisable();
}

void Component::Destroy() {
  if (destroyPending_) return;
  // Makes IsActiveAndEnabled false at once and keeps a second call from queueing the component
  // twice; OnDisable is not called here.
  destroyPending_ = true;
  object_->scene().QueueDestroy(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!object_->ActiveInHierarchy() || destroyPending_) {
    Mahjong::WarningLog(fmt::format("Routine not started: object '{}' is inactive", object_->Name()));
    return {};
  }
  return engine().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) { engine().routines().Stop(handle); }

void Component::StopAllRoutines() {
  if (routineCount_ > 0) engine().routines().StopOwner(*this);
}

}  // namespace Platform
