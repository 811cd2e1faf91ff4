#pragma once
// A pool of worker threads for the creator's long work: independent tasks (rows of a sheet,
// maps of a folder) run in parallel, and every win-rate test spreads its plays over the
// workers that are free. Each worker has its own TrialContext and random source.

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "creator/WinRate.h"

namespace Mahjong {

class Workers {
 public:
  // threads <= 0 means one per core. The constructing thread is worker 0 and works too.
  explicit Workers(int threads);
  ~Workers();
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

  int Count() const { return static_cast<int>(contexts_.size()); }
  static int DefaultCount();

  using Task = std::function<void(int index, TrialContext& ctx)>;
  // Runs task(i) for every i below count, each on one worker. Call from the constructing
  // thread only. Returns when all are done; rethrows the first exception a task threw.
  void ForEach(int count, const Task& task);
  // The win-rate test with its plays spread over the free workers; the result is the same as
  // WinRate::Run on one thread. Call from the constructing thread or from inside a task.
  // onPlays, when given, is told of finished plays (from any worker, one call at a time).
  TestInfo TestWinRate(const MapData& map, int length, int playCount, uint64_t seed,
                       const std::function<void(int)>& onPlays = {});

 private:
  struct Job;
  void HelperLoop(int index);
  bool RunOneChunk(std::unique_lock<std::mutex>& lock, Job* preferred);
  bool RunOneTask(std::unique_lock<std::mutex>& lock);
  void RunJob(Job& job);
  TrialContext& CurrentContext();

  std::vector<std::unique_ptr<TrialContext>> contexts_;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::vector<Job*> jobs_;  // jobs with plays not yet claimed
  const Task* task_ = nullptr;
  int taskCount_ = 0;
  int taskNext_ = 0;
  int taskDone_ = 0;
  std::exception_ptr taskError_;
};

}  // namespace Mahjong
