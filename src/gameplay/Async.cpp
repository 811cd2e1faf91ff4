/*
 * Keeps a queue of timed calls and runs the due ones in Pass, once per frame when an engine hosts
 * the scheduler. The queue holds every scheduled call, while idMap points to the latest call under
 * each non-empty id, so the two must be changed together under the lock. Due times are compared
 * with realTime, which is refreshed at the start of a pass and otherwise stands still unless
 * Schedule is told to refresh it. User callbacks run with the lock released, so they may schedule
 * or kill calls themselves.
 */
#include "gameplay/Async.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace Mahjong {

namespace {

std::unique_ptr<Async>& InstanceSlot() {
  static std::unique_ptr<Async> instance;
  return instance;
}

// Runs the scheduler's pass once per frame. Careful: the engine's scene owns it; a new engine
// gets a new host (and a new scheduler) on the next Instance().
class AsyncHost : public Platform::Component {
 protected:
  void Update() override {
    if (Async* async = Async::Instance()) async->Pass();
  }
};

constexpr const char* HostName = "[Async]";

double SteadySeconds() {
  static const auto start = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

AsyncCallback::AsyncCallback(Async& owner, Action action, Condition wait, std::string id, double time)
    : callback(std::move(action)), WaitFunc(std::move(wait)), time(time), owner(owner), id(std::move(id)) {}

AsyncCallback& AsyncCallback::SetId(const std::string& newId) {
  if (newId == id) return *this;
  const std::string oldId = id;
  owner.Remap(*this, oldId, newId);
  return *this;
}

AsyncCallback& AsyncCallback::SetGroup(const std::string& newGroup) {
  // KillAllInGroup compares group names under this lock, possibly on another thread.
  std::lock_guard guard(owner.lock);
  group = newGroup;
  return *this;
}

AsyncCallback& AsyncCallback::Delay(float delay, bool add) {
  // With real time 10 and a due time of 12, Delay(3, true) gives 13 and Delay(3, false) gives 15.
  if (add)
    time = owner.realTime.load() + delay;
  else
    time += delay;
  return *this;
}

AsyncCallback& AsyncCallback::Repeat(int count, float interval) {
  repeatCount = count;
  repeatInterval = interval;
  return *this;
}

AsyncCallback& AsyncCallback::Repeat(int count) {
  repeatCount = count;
  return *this;
}

AsyncCallback& AsyncCallback::Stop() {
  // Only marks the call; it stays in the queue and under its id until Pass finds it due and
  // removes it.
  isDie = true;
  return *this;
}

AsyncCallback& AsyncCallback::AllowSpeedUp(bool allow) {
  speedUp = allow;
  return *this;
}

// Reads the clock at once so that calls scheduled before the first pass do not count their delay
// from zero.
Async::Async(Clock realTimeClock) : clock(std::move(realTimeClock)) { realTime = clock(); }

Async* Async::Instance() {
  if (!isPlaying) return nullptr;
  auto& slot = InstanceSlot();
  static Platform::Weak<AsyncHost> host;
  Platform::Engine* engine = Platform::Engine::TryCurrent();
  // The weak reference is empty at first and again once the host is gone with its scene. Replacing
  // the slot then discards the old scheduler together with the calls still queued in it.
  if (engine && !host.Get()) {
    host = &engine->scene().CreateObject(HostName).AddComponent<AsyncHost>();
    slot = std::make_unique<Async>([engine] { return engine->time().realtime; });
  }
  if (!slot) slot = std::make_unique<Async>(&SteadySeconds);
  return slot.get();
}

void Async::Install(std::unique_ptr<Async> scheduler) { InstanceSlot() = std::move(scheduler); }

AsyncCallbackRef Async::Call(AsyncCallback::Action action, float delay, const std::string& id, bool refreshRealtime) {
  Async* async = Instance();
  return async ? async->Schedule(std::move(action), nullptr, delay, id, refreshRealtime) : nullptr;
}

AsyncCallbackRef Async::Wait(AsyncCallback::Condition wait, AsyncCallback::Action action, float delay,
                             const std::string& id) {
  Async* async = Instance();
  return async ? async->Schedule(std::move(action), std::move(wait), delay, id, false) : nullptr;
}

void Async::Kill(const std::string& id) {
  if (Async* async = Instance()) async->KillId(id);
}

void Async::KillGroup(const std::string& group) {
  if (Async* async = Instance()) async->KillAllInGroup(group);
}

AsyncCallbackRef Async::GetById(const std::string& id) {
  Async* async = Instance();
  return async ? async->Find(id) : nullptr;
}

AsyncCallbackRef Async::Schedule(AsyncCallback::Action action, AsyncCallback::Condition wait, float delay,
                                 const std::string& id, bool refreshRealtime) {
  // Without the refresh, a delay counts from the last pass. If that was at 10.0 and the clock now
  // shows 10.4, a delay of 1 falls due at 11.0 instead of 11.4.
  if (refreshRealtime) realTime = clock();
  auto call = std::make_shared<AsyncCallback>(*this, std::move(action), std::move(wait), id, realTime.load() + delay);
  std::lock_guard guard(lock);
  if (!id.empty()) {
    auto found = idMap.find(id);
    if (found != idMap.end()) {
      // A new call under a used id replaces the old one, which leaves the queue without running
      // again; the new one goes to the end of the queue.
      RemoveLocked(found->second.get());
      found->second = call;
    } else {
      idMap.emplace(id, call);
    }
  }
  queue.push_back(call);
  return call;
}

void Async::KillId(const std::string& id) {
  if (id.empty()) {
    std::fprintf(stderr, "Async.Kill: the id must not be empty\n");
    return;
  }
  std::lock_guard guard(lock);
  auto found = idMap.find(id);
  if (found == idMap.end()) return;
  RemoveLocked(found->second.get());
  idMap.erase(found);
}

void Async::KillAllInGroup(const std::string& group) {
  std::lock_guard guard(lock);
  // Walks from the back so that erasing an entry does not shift those still to be checked. An
  // empty group name matches the calls that were given no group.
  for (size_t i = queue.size(); i-- > 0;) {
    if (queue[i]->group != group) continue;
    const std::string id = queue[i]->id;
    auto found = idMap.find(id);
    // SetId can move an id to another call while the earlier holder keeps the same id text.
    // Comparing the pointers keeps the map entry of the call that now owns the id.
    if (!id.empty() && found != idMap.end() && found->second == queue[i]) idMap.erase(found);
    queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

AsyncCallbackRef Async::Find(const std::string& id) const {
  if (id.empty()) {
    std::fprintf(stderr, "Async.GetById: the id must not be empty\n");
    return nullptr;
  }
  std::lock_guard guard(lock);
  auto found = idMap.find(id);
  return found == idMap.end() ? nullptr : found->second;
}

size_t Async::QueueSize() const {
  std::lock_guard guard(lock);
  return queue.size();
}

void Async::Remap(AsyncCallback& call, const std::string& oldId, const std::string& newId) {
  std::lock_guard guard(lock);
  auto found = idMap.find(oldId);
  if (!oldId.empty() && found != idMap.end() && found->second.get() == &call) idMap.erase(found);
  call.id = newId;
  // Takes the id over from any call mapped there. shared_from_this needs the call to be owned by a
  // shared_ptr, as Schedule makes it.
  if (!newId.empty()) idMap[newId] = call.shared_from_this();
}

// The caller must hold the lock, as the mutex is not recursive, and must take care of the idMap
// entry itself.
void Async::RemoveLocked(const AsyncCallback* call) {
  auto it = std::find_if(queue.begin(), queue.end(), [call](const AsyncCallbackRef& c) { return c.get() == call; });
  if (it != queue.end()) queue.erase(it);
}

// Walks the queue from the newest call to the oldest. The local reference keeps a call alive even
// if its own callback kills it.
void Async::Pass() {
  realTime = clock();
  const double now = realTime.load();
  size_t i;
  {
    std::lock_guard guard(lock);
    i = queue.size();
  }
  while (i-- > 0) {
    AsyncCallbackRef call;
    {
      std::lock_guard guard(lock);
      // A callback may have killed calls: the walk goes on from what is left.
      if (i >= queue.size()) {
        if (queue.empty()) break;
        i = queue.size() - 1;
      }
      call = queue[i];
    }
    current = call.get();
    if (call->time > now) continue;
    if (call->isAlive()) {
      // While the condition is false nothing changes, so it is asked again on the next pass. Once
      // true it is cleared, and repeats run on time alone.
      if (!call->WaitFunc || call->WaitFunc()) {
        call->WaitFunc = nullptr;
        // Repeat(2, 1) counts 2, 1, 0, -1: three runs about a second apart. The spent call is
        // removed when it next falls due, a second after the last run.
        call->repeatCount -= 1;
        // For a call due at 10.0 but run at 10.3 with interval 1, the next due time is 11.0 with
        // speedUp and 11.3 without, so only speedUp catches up after slow frames.
        call->time = (call->speedUp ? call->time : now) + call->repeatInterval;
        if (call->callback) {
          try {
            call->callback();
          } catch (...) {
            // A failing call must not stop the others nor its own repeats.
          }
          // The callback may have killed calls before this one: go on from its new place.
          std::lock_guard guard(lock);
          auto it = std::find(queue.begin(), queue.end(), call);
          if (it != queue.end()) i = static_cast<size_t>(it - queue.begin());
        }
      }
    } else {
      call->isDie = true;
      std::lock_guard guard(lock);
      auto found = idMap.find(call->id);
      if (!call->id.empty() && found != idMap.end() && found->second == call) idMap.erase(found);
      RemoveLocked(call.get());
    }
  }
  current = nullptr;
}

}  // namespace Mahjong
