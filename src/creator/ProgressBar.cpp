#include "creator/ProgressBar.h"

#include <unistd.h>

#include <fmt/format.h>
#include <iostream>

namespace Mahjong {
namespace {
std::string Seconds(double s) {
  if (s < 60) return fmt::format("{:.0f}s", s);
  return fmt::format("{}m{:02d}s", static_cast<int>(s) / 60, static_cast<int>(s) % 60);
}
}  // namespace

ProgressBar::ProgressBar(std::string label, long total, std::ostream& out, bool terminal)
    : label_(std::move(label)), total_(total), out_(out), terminal_(terminal) {
  start_ = lastDraw_ = std::chrono::steady_clock::now();
}

ProgressBar::~ProgressBar() {
  std::lock_guard lock(mutex_);
  Draw(true);
  if (terminal_) out_ << '\n';
  out_.flush();
}

bool ProgressBar::IsTerminal(const std::ostream& out) {
  if (&out == &std::cerr || &out == &std::clog) return isatty(STDERR_FILENO) != 0;
  if (&out == &std::cout) return isatty(STDOUT_FILENO) != 0;
  return false;
}

void ProgressBar::Advance(long n) {
  std::lock_guard lock(mutex_);
  done_ += n;
  Draw(false);
}

std::string ProgressBar::Line() const {
  double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  const int width = 30;
  long done = std::min(done_, total_);
  int filled = total_ > 0 ? static_cast<int>(width * done / total_) : width;
  std::string bar = std::string(filled, '#') + std::string(width - filled, '-');
  std::string eta = done > 0 && done < total_ ? ", about " + Seconds(elapsed * (total_ - done) / done) + " left" : "";
  return fmt::format("{} [{}] {}/{}  {}{}", label_, bar, done, total_, Seconds(elapsed), eta);
}

void ProgressBar::Draw(bool force) {
  auto now = std::chrono::steady_clock::now();
  auto since = now - lastDraw_;
  if (!force && since < (terminal_ ? std::chrono::milliseconds(200) : std::chrono::milliseconds(10000))) return;
  lastDraw_ = now;
  if (terminal_) {
    out_ << '\r' << Line() << "\x1b[K";
  } else {
    out_ << Line() << '\n';
  }
  out_.flush();
}

}  // namespace Mahjong
