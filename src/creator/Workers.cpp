/*
 * Shares two kinds of work among the threads under one mutex: win-rate tests, queued as Jobs and
 * claimed in chunks of plays, and the tasks of ForEach, claimed by index. Claiming work and
 * storing its result happen with the lock held; the plays and tasks themselves run without it. A
 * Job lives on the stack of the thread that waits in RunJob, which returns only when the job is
 * done, so the pointers in jobs_ stay valid. One condition variable serves every waiter, and each
 * rechecks its own condition after waking.
 */
#include "creator/Workers.h"

#include <algorithm>

namespace Mahjong {
namespace {
thread_local TrialContext* tlsContext = nullptr;
}

// Plays [next, to) are unclaimed, and inFlight counts claimed chunks still running. Done needs
// both, because the last chunk may be claimed while earlier ones are still playing. Once queued, a
// job's counters and result change only under mutex_.
struct Workers::Job {
  const MapData* map = nullptr;
  int length = 0;
  uint64_t seed = 0;
  int next = 0;
  int to = 0;
  int chunk = 1;
  int inFlight = 0;
  TestInfo result;
  std::exception_ptr error;
  const std::function<void(int)>* onPlays = nullptr;
  bool Done() const { return next >= to && inFlight == 0; }
};

// hardware_concurrency may return 0 when the number is not known.
int Workers::DefaultCount() { return std::max(1u, std::thread::hardware_concurrency()); }

Workers::Workers(int threads) {
  int n = threads <= 0 ? DefaultCount() : threads;
  // All contexts exist before the first thread starts, so helpers can index the vector without the
  // lock.
  for (int i = 0; i < n; ++i) contexts_.push_back(std::make_unique<TrialContext>());
  tlsContext = contexts_[0].get();
  for (int i = 1; i < n; ++i) threads_.emplace_back([this, i] { HelperLoop(i); });
}

Workers::~Workers() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex, so no helper can miss it between testing stop_ and starting to wait.
    stop_ = true;
  }
  wake_.notify_all();
  for (auto& t : threads_) t.join();
  tlsContext = nullptr;
}

TrialContext& Workers::CurrentContext() { return tlsContext ? *tlsContext : *contexts_[0]; }

void Workers::HelperLoop(int index) {
  tlsContext = contexts_[index].get();
  std::unique_lock lock(mutex_);
  while (!stop_) {
    // Chunks go before tasks, so tests already under way finish before new tasks begin.
    if (RunOneChunk(lock, nullptr)) continue;
    if (RunOneTask(lock)) continue;
    wake_.wait(lock);
  }
}

bool Workers::RunOneChunk(std::unique_lock<std::mutex>& lock, Job* preferred) {
  Job* job = preferred && preferred->next < preferred->to ? preferred : nullptr;
  if (!job) {
    for (Job* j : jobs_) {
      if (j->next < j->to) {
        job = j;
        break;
      }
    }
  }
  if (!job) return false;
  int from = job->next;
  int to = std::min(job->to, from + job->chunk);
  job->next = to;
  ++job->inFlight;
  // A job leaves the queue when its last chunk is claimed, not when it is finished, so every
  // queued job has plays to give.
  if (job->next >= job->to) jobs_.erase(std::find(jobs_.begin(), jobs_.end(), job));
  lock.unlock();
  TestInfo part;
  std::exception_ptr error;
  try {
    WinRate::RunPlays(CurrentContext(), *job->map, job->length, from, to, job->seed, part);
  } catch (...) {
    // An exception leaving a thread's function would end the program, so it is kept for the thread
    // waiting in RunJob.
    error = std::current_exception();
  }
  lock.lock();
  job->result.Merge(part);
  if (error && !job->error) job->error = error;
  --job->inFlight;
  // The held lock keeps these calls one at a time. The callback must not call ForEach or
  // TestWinRate, which would lock the same mutex again.
  if (job->onPlays && *job->onPlays) (*job->onPlays)(to - from);
  if (job->Done()) wake_.notify_all();
  return true;
}

bool Workers::RunOneTask(std::unique_lock<std::mutex>& lock) {
  if (!task_ || taskNext_ >= taskCount_) return false;
  int index = taskNext_++;
  // The reference stays valid without the lock, because ForEach does not return before this task
  // is counted in taskDone_.
  const Task& task = *task_;
  lock.unlock();
  std::exception_ptr error;
  try {
    task(index, CurrentContext());
  } catch (...) {
    error = std::current_exception();
  }
  lock.lock();
  // Only the first error is kept, and the remaining tasks still run.
  if (error && !taskError_) taskError_ = error;
  ++taskDone_;
  if (taskDone_ == taskCount_) wake_.notify_all();
  return true;
}

void Workers::ForEach(int count, const Task& task) {
  if (count <= 0) return;
  std::unique_lock lock(mutex_);
  // There is one set of task fields, so only one ForEach can be active at a time.
  task_ = &task;
  taskCount_ = count;
  taskNext_ = 0;
  taskDone_ = 0;
  taskError_ = nullptr;
  wake_.notify_all();
  while (taskDone_ < taskCount_) {
    if (RunOneChunk(lock, nullptr)) continue;
    if (RunOneTask(lock)) continue;
    wake_.wait(lock);
  }
  task_ = nullptr;
  auto error = taskError_;
  taskError_ = nullptr;
  lock.unlock();
  if (error) std::rethrow_exception(error);
}

void Workers::RunJob(Job& job) {
  std::unique_lock lock(mutex_);
  // An empty range, as for the rest of a test of 8 plays or fewer, is never queued and counts as
  // done at once.
  if (job.next < job.to) {
    jobs_.push_back(&job);
    wake_.notify_all();
  }
  // While waiting for the job's last plays the thread helps with any play, never with a
  // task: a task (a whole row) would hold this test up for far too long.
  while (!job.Done()) {
    if (RunOneChunk(lock, &job)) continue;
    wake_.wait(lock);
  }
  if (job.error) std::rethrow_exception(job.error);
}

TestInfo Workers::TestWinRate(const MapData& map, int length, int playCount, uint64_t seed,
                              const std::function<void(int)>& onPlays) {
  TestInfo info;
  if (playCount <= 0) return info;
  if (!WinRate::DealsEvenly(map, length)) {
    info.unsolvable = true;
    return info;
  }
  int probe = std::min(playCount, WinRate::UnsolvableProbePlays);
  Job first;
  first.map = &map;
  first.length = length;
  first.seed = seed;
  first.to = probe;
  first.chunk = 1;
  first.onPlays = &onPlays;
  RunJob(first);
  if (WinRate::ProbeFailed(first.result)) {
    first.result.unsolvable = true;
    return first.result;
  }
  Job rest;
  rest.map = &map;
  rest.length = length;
  rest.seed = seed;
  rest.next = probe;
  rest.to = playCount;
  // About four chunks per worker: 1000 plays on 8 workers give 992 / 32 = 31 plays a chunk. Short
  // tests are raised to 1, and long ones stop at 32.
  rest.chunk = std::clamp((playCount - probe) / (Count() * 4), 1, 32);
  rest.onPlays = &onPlays;
  RunJob(rest);
  info = first.result;
  info.Merge(rest.result);
  return info;
}

}  // namespace Mahjong
