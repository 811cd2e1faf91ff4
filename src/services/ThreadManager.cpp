/*
 * AddActions fills the shared instance's queue; Update empties it one action at a time.
 */
#include "services/ThreadManager.h"

namespace General {

ThreadManager& ThreadManager::Instance() {
  static ThreadManager instance;
  return instance;
}

void ThreadManager::AddActions(Action action) { Instance().Add(std::move(action)); }

bool ThreadManager::Update() {
  auto action = actions.TryPop();
  if (!action) return false;
  // Calling an empty function would throw.
  if (*action) (*action)();
  return true;
}

}  // namespace General
