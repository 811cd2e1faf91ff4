#pragma once
// A progress bar with a time estimate for long work, written to a stream (the tools use
// stderr). Safe to advance from several threads. On a terminal it redraws one line; otherwise it
// writes a line every few seconds, so logs stay readable.

#include <array>
#include <chrono>
#include <functional>
#include <iosfwd>
#include <mutex>
#include <string>

namespace Mahjong {

class ProgressBar {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  // now gives the time (the steady clock when empty; tests pass their own).
  ProgressBar(std::string label, long total, std::ostream& out, bool terminal, Clock now = {});
  ~ProgressBar();  // ends the line
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  void Advance(long n = 1);
  // "label [#####-----] done/total  12s, about 30s left". The estimate follows the pace of the
  // last minute or so, not the average since the start: late work is often the slow part.
  std::string Line() const;
  // True when the given stream is an interactive terminal (only stderr and stdout are known).
  static bool IsTerminal(const std::ostream& out);

 private:
  void Draw(bool force, std::chrono::steady_clock::time_point now);
  void Sample(std::chrono::steady_clock::time_point now);
  std::chrono::steady_clock::time_point Now() const;

  struct Point {
    std::chrono::steady_clock::time_point at;
    long done;
  };
  // How far the work was, every few seconds, the oldest overwritten first.
  static constexpr int Points = 32;
  std::array<Point, Points> points_{};
  int pointCount_ = 0;
  int nextPoint_ = 0;

  Clock clock_;
  std::string label_;
  long total_;
  long done_ = 0;
  std::ostream& out_;
  bool terminal_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point lastDraw_;
  mutable std::mutex mutex_;
};

}  // namespace Mahjong
