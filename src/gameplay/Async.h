#pragma once
// Delayed, conditional and repeated calls on the main thread. Calls may be scheduled from any
// thread; they always run inside the per-frame pass, which the frame loop drives.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace Mahjong {

class Async;

class AsyncCallback : public std::enable_shared_from_this<AsyncCallback> {
 public:
  using Action = std::function<void()>;
  using Condition = std::function<bool()>;

  AsyncCallback(Async& owner, Action action, Condition wait, std::string id, double time);

  bool isAlive() const { return !isDie && repeatCount >= 0; }
  bool isWaiting() const { return WaitFunc && !WaitFunc(); }
  const std::string& Id() const { return id; }
  const std::string& Group() const { return group; }

  // Chainable settings.
  AsyncCallback& SetId(const std::string& newId);  // a call already mapped under newId stays queued
  AsyncCallback& SetGroup(const std::string& newGroup);
  // add: due at the pass's real time + delay; otherwise the due time moves by delay.
  AsyncCallback& Delay(float delay, bool add);
  // Runs count + 1 times in all; interval seconds apart when given.
  AsyncCallback& Repeat(int count, float interval);
  AsyncCallback& Repeat(int count);
  AsyncCallback& Stop();  // removed at the next pass after it is due
  // The next due time counts from the previous due time instead of from the run.
  AsyncCallback& AllowSpeedUp(bool allow);

  bool isDie = false;
  std::shared_ptr<void> data;  // free slot for the caller
  Action callback;
  Condition WaitFunc;
  int repeatCount = 0;
  float repeatInterval = 0;
  double time = 0;  // real time at which the call is due
  bool speedUp = false;

 private:
  friend class Async;
  Async& owner;
  std::string id;
  std::string group;
};

using AsyncCallbackRef = std::shared_ptr<AsyncCallback>;

class Async {
 public:
  using Clock = std::function<double()>;  // real seconds since start-up

  explicit Async(Clock realTimeClock);
  Async(const Async&) = delete;
  Async& operator=(const Async&) = delete;

  // The process-wide scheduler; null when not playing. Made on first use: when an engine runs,
  // on a hidden host object that passes it every frame on the engine's real time; otherwise
  // with a steady clock, passed by whoever owns it (tests).
  static Async* Instance();
  static void Install(std::unique_ptr<Async> scheduler);
  static inline bool isPlaying = true;

  // Static entry points on the instance; each answers null when not playing.
  static AsyncCallbackRef Call(AsyncCallback::Action action, float delay, const std::string& id = {},
                               bool refreshRealtime = false);
  static AsyncCallbackRef Wait(AsyncCallback::Condition wait, AsyncCallback::Action action, float delay,
                               const std::string& id = {});
  static void Kill(const std::string& id);
  static void KillGroup(const std::string& group);
  static AsyncCallbackRef GetById(const std::string& id);

  // The same on this scheduler.
  AsyncCallbackRef Schedule(AsyncCallback::Action action, AsyncCallback::Condition wait, float delay,
                            const std::string& id, bool refreshRealtime);
  void KillId(const std::string& id);
  void KillAllInGroup(const std::string& group);
  AsyncCallbackRef Find(const std::string& id) const;

  // One pass: due calls run (on the calling thread, which must be the main thread).
  void Pass();
  double RealTime() const { return realTime; }
  size_t QueueSize() const;

 private:
  friend class AsyncCallback;
  void Remap(AsyncCallback& call, const std::string& oldId, const std::string& newId);
  void RemoveLocked(const AsyncCallback* call);

  Clock clock;
  mutable std::mutex lock;
  std::vector<AsyncCallbackRef> queue;  // in order of creation
  std::unordered_map<std::string, AsyncCallbackRef> idMap;
  std::atomic<double> realTime{0};
  AsyncCallback* current = nullptr;
};

}  // namespace Mahjong
