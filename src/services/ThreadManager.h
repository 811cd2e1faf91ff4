#pragma once
// Brings work from other threads (outside services' callbacks) to the main thread: actions are
// queued from any thread and run on the main thread, at most one per frame.

#include <functional>

#include "services/ConcurrentQueue.h"

namespace General {

class ThreadManager {
 public:
  using Action = std::function<void()>;

  // The one live instance, made on first use.
  static ThreadManager& Instance();
  // Callable from any thread: appends to the instance's queue.
  static void AddActions(Action action);

  void Add(Action action) { actions.Push(std::move(action)); }
  // The per-frame step (main thread): runs the oldest queued action; false when none waited.
  bool Update();

 private:
  ConcurrentQueue<Action> actions;
};

}  // namespace General
