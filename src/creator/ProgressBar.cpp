/*
 * Shows a run's progress as a line with a bar, the elapsed time and an estimate of the time left.
 * Advance adds to the count, records a sample for the pace and redraws if enough time has passed;
 * the destructor always draws the final state. Both hold the mutex while they do so, because
 * Sample, Line and Draw take no lock themselves.
 */
#include "creator/ProgressBar.h"

#include <unistd.h>

#include <fmt/format.h>
#include <iostream>

namespace Mahjong {
namespace {
// The estimate's pace is taken over about the last minute, from samples this far apart (the
// kept samples cover at least that long).
constexpr std::chrono::seconds SampleEvery{2};
constexpr std::chrono::seconds PaceWindow{60};

std::string Seconds(double s) {
  if (s < 60) return fmt::format("{:.0f}s", s);
  // Cuts off fractions: 125.7 gives "2m05s".
  return fmt::format("{}m{:02d}s", static_cast<int>(s) / 60, static_cast<int>(s) % 60);
}
}  // namespace

ProgressBar::ProgressBar(std::string label, long total, std::ostream& out, bool terminal, Clock now)
    : clock_(std::move(now)), label_(std::move(label)), total_(total), out_(out), terminal_(terminal) {
  // Starting lastDraw_ at the same time means the first line waits a full redraw interval.
  start_ = lastDraw_ = Now();
  Sample(start_);
}

std::chrono::steady_clock::time_point ProgressBar::Now() const {
  return clock_ ? clock_() : std::chrono::steady_clock::now();
}

void ProgressBar::Sample(std::chrono::steady_clock::time_point now) {
  if (pointCount_ > 0) {
    // Adding Points - 1 steps back one slot in the ring without going negative when nextPoint_ is
    // 0.
    const Point& last = points_[static_cast<size_t>((nextPoint_ + Points - 1) % Points)];
    if (now - last.at < SampleEvery) return;
  }
  // Once the ring is full, this overwrites the oldest sample.
  points_[static_cast<size_t>(nextPoint_)] = {now, done_};
  nextPoint_ = (nextPoint_ + 1) % Points;
  if (pointCount_ < Points) ++pointCount_;
}

ProgressBar::~ProgressBar() {
  std::lock_guard lock(mutex_);
  Draw(true, Now());
  // Ends the line that was redrawn in place; elsewhere Draw has already written a line feed.
  if (terminal_) out_ << '\n';
  out_.flush();
}

bool ProgressBar::IsTerminal(const std::ostream& out) {
  // Streams are told apart by address, so any other stream, such as a string stream, is no
  // terminal.
  if (&out == &std::cerr || &out == &std::clog) return isatty(STDERR_FILENO) != 0;
  if (&out == &std::cout) return isatty(STDOUT_FILENO) != 0;
  return false;
}

void ProgressBar::Advance(long n) {
  std::lock_guard lock(mutex_);
  done_ += n;
  const auto now = Now();
  Sample(now);
  Draw(false, now);
}

std::string ProgressBar::Line() const {
  const auto now = Now();
  const double elapsed = std::chrono::duration<double>(now - start_).count();
  const int width = 30;
  // Capped so that a count beyond the total cannot make the unfilled part negative.
  long done = std::min(done_, total_);
  // Multiplying before dividing keeps the integer result useful: 45 of 60 fills 22 of 30. A total
  // of 0 shows a full bar.
  int filled = total_ > 0 ? static_cast<int>(width * done / total_) : width;
  std::string bar = std::string(filled, '#') + std::string(width - filled, '-');
  std::string eta;
  if (done > 0 && done < total_) {
    // The pace since the oldest sample of the last minute; the whole run's while that shows
    // no progress.
    const int first = pointCount_ < Points ? 0 : nextPoint_;
    // Walks from the oldest sample to the first one inside the window; if all are older, the
    // newest is used.
    const Point* from = &points_[static_cast<size_t>(first)];
    for (int i = 0; i < pointCount_; ++i) {
      from = &points_[static_cast<size_t>((first + i) % Points)];
      if (now - from->at <= PaceWindow) break;
    }
    const double window = std::chrono::duration<double>(now - from->at).count();
    const long progress = done - from->done;
    // With 100 done 60 s ago and 160 now, an item takes 1 s, so 240 remaining items show as
    // "4m00s".
    const double perItem = progress > 0 && window > 0 ? window / static_cast<double>(progress) : elapsed / done;
    eta = ", about " + Seconds(perItem * static_cast<double>(total_ - done)) + " left";
  }
  return fmt::format("{} [{}] {}/{}  {}{}", label_, bar, done, total_, Seconds(elapsed), eta);
}

void ProgressBar::Draw(bool force, std::chrono::steady_clock::time_point now) {
  auto since = now - lastDraw_;
  if (!force && since < (terminal_ ? std::chrono::milliseconds(200) : std::chrono::milliseconds(10000))) return;
  lastDraw_ = now;
  if (terminal_) {
    // The carriage return goes back to the line's start, and the escape sequence erases what a
    // longer earlier line left behind.
    out_ << '\r' << Line() << "\x1b[K";
  } else {
    out_ << Line() << '\n';
  }
  out_.flush();
}

}  // namespace Mahjong
