#pragma once
// One piece of the creator's long work (a batch generation, a folder's tests, an export, an AI
// test) run on a thread of its own with its own Workers, so a window keeps drawing frames; the
// window polls it once per frame. One job at a time.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "creator/ProgressBar.h"

namespace Mahjong {

class Workers;

class BackgroundJob {
 public:
  // What the work sees: its progress to advance (from any thread) and whether to stop early.
  class Context {
   public:
    void Advance(long n = 1);
    bool StopRequested() const { return job_.stop_; }

   private:
    friend class BackgroundJob;
    explicit Context(BackgroundJob& job) : job_(job) {}
    BackgroundJob& job_;
  };
  // Returns the text to show when done; an exception is the job's error (its what()).
  using Work = std::function<std::string(Workers&, Context&)>;

  struct Outcome {
    std::string name;
    bool ok = false;
    std::string text;  // the work's text, or the error
  };

  BackgroundJob() = default;
  ~BackgroundJob();  // asks the work to stop, then waits for it
  BackgroundJob(const BackgroundJob&) = delete;
  BackgroundJob& operator=(const BackgroundJob&) = delete;

  // Starts work on its own thread with `threads` workers (<= 0: one per core) and a bar of
  // `total` steps. False (nothing started) while a job runs or its outcome is not taken yet.
  bool Start(std::string name, long total, Work work, int threads = 0);
  // A job runs or has an outcome waiting.
  bool Busy() const { return thread_.joinable(); }
  const std::string& Name() const { return name_; }
  // "name [####------] done/total  12s, about 30s left"; empty when idle.
  std::string ProgressLine() const;
  double Fraction() const;
  long Done() const { return done_; }
  long Total() const { return total_; }
  // Seconds since the job started (0 when idle).
  double Elapsed() const;
  // Once the work has ended: its outcome (the job is idle afterwards); otherwise nothing.
  std::optional<Outcome> Poll();
  // Blocks until the work ends and returns its outcome; nothing when idle.
  std::optional<Outcome> Wait();
  void RequestStop() { stop_ = true; }

 private:
  std::thread thread_;
  std::string name_;
  std::ostringstream sink_;  // the bar's own lines, unused: the window draws ProgressLine()
  std::unique_ptr<ProgressBar> bar_;
  std::atomic<long> done_{0};
  long total_ = 0;
  std::chrono::steady_clock::time_point started_{};
  std::atomic<bool> finished_{false};
  std::atomic<bool> stop_{false};
  Outcome outcome_;
};

}  // namespace Mahjong
