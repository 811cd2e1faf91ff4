#pragma once
// Routines: work that spans frames, written as C++20 coroutines and started on a component.
//
//   Routine Blink(SpriteRenderer& r) {
//     r.SetAlpha(0);
//     co_await WaitForSeconds{0.1f};
//     r.SetAlpha(1);
//   }
//   component.StartRoutine(Blink(renderer));
//
// A routine runs at once up to its first co_await; afterwards it is resumed by the frame loop
// (after the components' Update) when its wait is over. It is owned by the component that started
// it and stopped when that component is destroyed or its object is deactivated: the coroutine frame
// is then destroyed at a suspension point and never resumed, so its locals must not reach objects
// it does not own except through Weak handles.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Tracked.h"

namespace Platform {

class Component;
class Tween;
class RoutineRunner;

struct WaitForSeconds {
  float seconds = 0;  // game seconds; 0 or less still waits for the next frame
};
struct NextFrame {};
struct WaitUntil {
  std::function<bool()> condition;  // asked once per frame, first on the next frame
};

class RoutineHandle;

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  bool Done() const { return !h_ || h_.done(); }

  // Awaiting a routine from another one runs it inside the caller, which goes on when it ends.
  struct Awaiter;
  Awaiter operator co_await() && noexcept;

 private:
  friend class RoutineRunner;
  explicit Routine(Handle h) : h_(h) {}
  Handle h_;
};

// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { None, Frame, Seconds, Until, Routine, Tween } kind = Kind::None;
  double until = 0;
  std::function<bool()> condition;
  std::weak_ptr<const int> other;  // the awaited routine's or tween's life
  std::function<bool()> otherDone;
};

struct Routine::promise_type {
  RoutineWait wait;
  Handle parent;  // the routine awaiting this one, if any
  Handle child;   // the routine this one awaits, if any
  std::exception_ptr error;

  Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept {
      auto parent = h.promise().parent;
      if (parent) return parent;
      return std::noop_coroutine();
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception() { error = std::current_exception(); }

  struct WaitAwaiter {
    promise_type& p;
    bool await_ready() noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) noexcept {}
    void await_resume() noexcept { p.wait = {}; }
  };
  WaitAwaiter await_transform(WaitForSeconds w);
  WaitAwaiter await_transform(NextFrame);
  WaitAwaiter await_transform(WaitUntil w);
  // Waits until the started routine has ended or was stopped.
  WaitAwaiter await_transform(const RoutineHandle& h);
  // Waits until the tween has completed or was killed.
  WaitAwaiter await_transform(const Tween& t);
  Routine::Awaiter await_transform(Routine&& r) noexcept;
};

struct Routine::Awaiter {
  Handle child;
  bool await_ready() noexcept { return !child || child.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept {
    parent.promise().child = child;
    child.promise().parent = parent;
    return child;
  }
  void await_resume() {
    if (!child) return;
    auto& p = child.promise();
    if (p.parent) p.parent.promise().child = {};
    if (p.error) std::rethrow_exception(p.error);
  }
};

// A started routine, as the component's StartRoutine returns it; cheap to copy.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  // True until the routine has ended or was stopped.
  bool IsRunning() const;

 private:
  friend class RoutineRunner;
  friend struct Routine::promise_type;
  struct Entry;
  Weak<Entry> entry_;
};

// The frame loop's list of running routines (one per engine).
class RoutineRunner {
 public:
  RoutineRunner();
  ~RoutineRunner();

  // Runs the routine up to its first wait; an owner is required (its routines die with it).
  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(const RoutineHandle& handle);
  void StopOwner(const Component& owner);
  // Resumes every routine whose wait is over; `now` is the game time of this frame.
  void Tick(double now);
  int Count() const;

 private:
  void Resume(RoutineHandle::Entry& e);
  void Sweep();
  std::vector<std::unique_ptr<RoutineHandle::Entry>> entries_;
  bool ticking_ = false;
};

}  // namespace Platform
