#pragma once
// A progress bar with a time estimate for long work, written to a stream (the tools use
// stderr). Safe to advance from several threads. On a terminal it redraws one line; otherwise it
// writes a line every few seconds, so logs stay readable.

#include <chrono>
#include <iosfwd>
#include <mutex>
#include <string>

namespace Mahjong {

class ProgressBar {
 public:
  ProgressBar(std::string label, long total, std::ostream& out, bool terminal);
  ~ProgressBar();  // ends the line
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  void Advance(long n = 1);
  // "label [#####-----] done/total  12s, about 30s left"
  std::string Line() const;
  // True when the given stream is an interactive terminal (only stderr and stdout are known).
  static bool IsTerminal(const std::ostream& out);

 private:
  void Draw(bool force);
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
