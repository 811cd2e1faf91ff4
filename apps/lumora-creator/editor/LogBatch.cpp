/*
 * Gathers log lines in one buffer under a mutex and writes them to stderr together, on a flush or
 * as soon as an error line arrives.
 */
#include "LogBatch.h"

#include <cstdio>

namespace Mahjong {

LogBatch::LogBatch() {
  previous_ = SetLogSink([this](LogLevel level, std::string_view line) { Add(level, line); });
}

LogBatch::~LogBatch() {
  // The old sink returns first, since a line added after the last flush would be lost.
  SetLogSink(std::move(previous_));
  Flush();
}

void LogBatch::Add(LogLevel level, std::string_view line) {
  std::lock_guard lock(mutex_);
  held_.append(line);
  held_.push_back('\n');
  if (level == LogLevel::Error) WriteHeld();
}

void LogBatch::Flush() {
  std::lock_guard lock(mutex_);
  WriteHeld();
}

void LogBatch::WriteHeld() {
  if (held_.empty()) return;
  std::fwrite(held_.data(), 1, held_.size(), stderr);
  std::fflush(stderr);
  held_.clear();
}

}  // namespace Mahjong
