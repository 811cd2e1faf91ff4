/*
 * Drives coroutines across frames. Start resumes one up to its first wait, a co_await records in
 * the innermost promise what is waited for, and Tick tests that record and resumes the routines
 * that are ready. Stopping only marks an entry; Sweep destroys the marked and ended ones, and
 * ticking_ holds it off while the list or a resumed frame is in use.
 */
#include "platform/Routine.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/Log.h"
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Tween.h"

namespace Platform {

// One started routine, owned by the runner's list; handles hold only a Weak to it. The owner
// pointer may be followed only while ownerLife has not expired.
struct RoutineHandle::Entry : Tracked {
  Component* owner = nullptr;
  std::weak_ptr<const int> ownerLife;
  Routine routine;
  bool stopped = false;
  explicit Entry(Routine r) : routine(std::move(r)) {}
};

namespace {
// Seconds waits end at the first frame whose time reaches the target, give or take rounding of
// summed frame times (six frames of 1/60 s make 0.1 s).
constexpr double kTimeSlack = 1e-6;

double Now() {
  Engine* e = Engine::TryCurrent();
  return e ? e->time().time : 0.0;
}
}  // namespace

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = std::exchange(o.h_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

Routine::Awaiter Routine::operator co_await() && noexcept { return Awaiter{h_}; }

using Promise = Routine::promise_type;

Promise::WaitAwaiter Promise::await_transform(WaitForSeconds w) {
  wait = {};
  wait.kind = RoutineWait::Kind::Seconds;
  wait.until = Now() + std::max(0.f, w.seconds);
  return {*this};
}
Promise::WaitAwaiter Promise::await_transform(NextFrame) {
  wait = {};
  wait.kind = RoutineWait::Kind::Frame;
  return {*this};
}
Promise::WaitAwaiter Promise::await_transform(WaitUntil w) {
  wait = {};
  wait.kind = RoutineWait::Kind::Until;
  wait.condition = std::move(w.condition);
  return {*this};
}
Promise::WaitAwaiter Promise::await_transform(const RoutineHandle& h) {
  wait = {};
  wait.kind = RoutineWait::Kind::Routine;
  // With an empty handle, or one whose entry is gone, otherDone stays unset, which Tick takes as
  // ready.
  if (auto* e = h.entry_.Get()) {
    wait.other = e->Life();
    // The lambda holds a Weak because a sweep may destroy the entry before the question is asked;
    // a vanished entry counts as done.
    Weak<RoutineHandle::Entry> weak = h.entry_;
    wait.otherDone = [weak] {
      auto* x = weak.Get();
      return !x || x->stopped || x->routine.Done();
    };
  }
  return {*this};
}
Promise::WaitAwaiter Promise::await_transform(const Tween& t) {
  wait = {};
  wait.kind = RoutineWait::Kind::Tween;
  // The lambda keeps its own copy, so the wait does not depend on the caller's Tween object.
  Tween copy = t;
  wait.otherDone = [copy] { return !copy.IsActive(); };
  return {*this};
}
Routine::Awaiter Promise::await_transform(Routine&& r) noexcept { return std::move(r).operator co_await(); }

bool RoutineHandle::IsRunning() const {
  const Entry* e = entry_.Get();
  return e && !e->stopped && !e->routine.Done();
}

RoutineRunner::RoutineRunner() = default;

// Handles may outlive the runner, so they are expired before entries_ frees what they refer to.
RoutineRunner::~RoutineRunner() {
  for (auto& e : entries_) e->ExpireHandles();
}

// A routine that is already done gets an empty handle and does not join the list. One that ends
// before its first wait is swept before Start returns, unless the runner is ticking.
RoutineHandle RoutineRunner::Start(Component& owner, Routine routine) {
  if (routine.Done()) return {};
  auto entry = std::make_unique<RoutineHandle::Entry>(std::move(routine));
  entry->owner = &owner;
  entry->ownerLife = owner.Life();
  RoutineHandle handle;
  handle.entry_ = Weak<RoutineHandle::Entry>(entry.get());
  ++owner.routineCount_;
  // Refers to the heap object, so it stays good when the pointer moves into the list and when the
  // vector grows.
  RoutineHandle::Entry& e = *entry;
  entries_.push_back(std::move(entry));
  // While it runs, stops (also of itself) only mark entries; the sweep comes after.
  const bool wasTicking = std::exchange(ticking_, true);
  Resume(e);
  // Restored, not cleared: when a routine starts another one, the inner Start must not sweep while
  // the outer Start or Tick is still at work.
  ticking_ = wasTicking;
  if (!ticking_) Sweep();
  return handle;
}

void RoutineRunner::Resume(RoutineHandle::Entry& e) {
  // The innermost awaited routine is the one that waits.
  Routine::Handle h = e.routine.h_;
  while (h.promise().child) h = h.promise().child;
  h.resume();
  // Only the outermost promise is asked: an inner routine's error is rethrown into its caller by
  // await_resume and arrives here only if nobody catches it. The entry still exists after the
  // resume because ticking_ holds off the sweep.
  if (e.routine.h_.done() && e.routine.h_.promise().error) {
    try {
      std::rethrow_exception(e.routine.h_.promise().error);
    } catch (const std::exception& ex) {
      Mahjong::ErrorLog(fmt::format("Routine ended by an exception: {}", ex.what()));
    } catch (...) {
      Mahjong::ErrorLog("Routine ended by an exception");
    }
  }
}

void RoutineRunner::Stop(const RoutineHandle& handle) {
  if (auto* e = handle.entry_.Get()) e->stopped = true;
  // Outside a tick the coroutine frame is destroyed before Stop returns, and its locals'
  // destructors run here.
  if (!ticking_) Sweep();
}

void RoutineRunner::StopOwner(const Component& owner) {
  for (auto& e : entries_)
    if (e->owner == &owner) e->stopped = true;
  if (!ticking_) Sweep();
}

int RoutineRunner::Count() const {
  return static_cast<int>(
      std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped && !e->routine.Done(); }));
}

void RoutineRunner::Tick(double now) {
  ticking_ = true;
  // Routines started during the loop land beyond n and are first looked at by the next Tick;
  // indexing also survives growth of the vector.
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    RoutineHandle::Entry& e = *entries_[i];
    if (e.stopped || e.routine.Done()) continue;
    // Asks the life token and leaves the owner pointer alone, which may dangle by now.
    if (e.ownerLife.expired()) {
      e.stopped = true;
      continue;
    }
    Routine::Handle h = e.routine.h_;
    while (h.promise().child) h = h.promise().child;
    RoutineWait& w = h.promise().wait;
    bool ready = true;
    switch (w.kind) {
      case RoutineWait::Kind::None:
      case RoutineWait::Kind::Frame: break;
      // For until = 0.1 and a summed now of 0.0999999, the slack ends the wait in this frame
      // instead of one frame late.
      case RoutineWait::Kind::Seconds: ready = now + kTimeSlack >= w.until; break;
      case RoutineWait::Kind::Until: ready = !w.condition || w.condition(); break;
      case RoutineWait::Kind::Routine:
      case RoutineWait::Kind::Tween: ready = !w.otherDone || w.otherDone(); break;
    }
    // The condition above may have stopped this very routine.
    if (ready && !e.stopped) Resume(e);
  }
  ticking_ = false;
  Sweep();
}

void RoutineRunner::Sweep() {
  // Careful: destroying a frame runs its locals' destructors, which may stop other routines;
  // take the finished entries out first so the list is not changed under the erase.
  std::vector<std::unique_ptr<RoutineHandle::Entry>> finished;
  for (auto& e : entries_)
    if (e->stopped || e->routine.Done()) finished.push_back(std::move(e));
  if (finished.empty()) return;
  // The moves above left null pointers behind, and these are what is erased.
  std::erase_if(entries_, [](const auto& e) { return !e; });
  // A destructor below may call Stop or Start; with the flag set that does not sweep again midway,
  // and entries it marks stay until the next sweep.
  ticking_ = true;
  for (auto& e : finished) {
    if (!e->ownerLife.expired()) --e->owner->routineCount_;
    e->ExpireHandles();
    e.reset();
  }
  ticking_ = false;
}

}  // namespace Platform
