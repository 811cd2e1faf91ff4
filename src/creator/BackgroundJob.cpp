/*
 * Runs one piece of work on its own thread and hands back its outcome once. Start resets the
 * shared state before the thread exists, the thread fills outcome_ and then raises finished_, and
 * Poll or Wait joins it. The join is what makes the job idle again, because Busy only asks whether
 * the thread is joinable.
 */
#include "creator/BackgroundJob.h"

#include "creator/Workers.h"

namespace Mahjong {

BackgroundJob::~BackgroundJob() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

bool BackgroundJob::Start(std::string name, long total, Work work, int threads) {
  if (Busy()) return false;
  name_ = std::move(name);
  total_ = total;
  done_ = 0;
  finished_ = false;
  stop_ = false;
  outcome_ = {name_, false, {}};
  started_ = std::chrono::steady_clock::now();
  bar_ = std::make_unique<ProgressBar>(name_, total, sink_, false);
  thread_ = std::thread([this, work = std::move(work), threads] {
    // An exception that left the thread function would end the whole program, so each one becomes
    // the outcome's text.
    try {
      // The workers belong to this thread: it is their worker 0.
      Workers workers(threads);
      Context context(*this);
      outcome_.text = work(workers, context);
      outcome_.ok = true;
    } catch (const std::exception& e) {
      outcome_.text = e.what();
    } catch (...) {
      outcome_.text = "unknown error";
    }
    // Set last, so that a Poll that sees it finds outcome_ complete.
    finished_ = true;
  });
  return true;
}

std::string BackgroundJob::ProgressLine() const { return Busy() && bar_ ? bar_->Line() : std::string(); }

double BackgroundJob::Fraction() const {
  return Busy() && total_ > 0 ? static_cast<double>(done_) / static_cast<double>(total_) : 0.0;
}

double BackgroundJob::Elapsed() const {
  return Busy() ? std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count() : 0.0;
}

void BackgroundJob::Context::Advance(long n) {
  job_.done_ += n;
  job_.bar_->Advance(n);
}

std::optional<BackgroundJob::Outcome> BackgroundJob::Poll() {
  if (!thread_.joinable() || !finished_) return std::nullopt;
  return Wait();
}

std::optional<BackgroundJob::Outcome> BackgroundJob::Wait() {
  if (!thread_.joinable()) return std::nullopt;
  // The join must come first: until it returns, the work may still advance bar_ or write outcome_.
  thread_.join();
  bar_.reset();
  return outcome_;
}

}  // namespace Mahjong
