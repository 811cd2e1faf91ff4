#include "base/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace Mahjong {

namespace {

void WriteToStderr(LogLevel, std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}

// The sink is called under the lock, so lines of different threads never interleave.
// Careful: a sink must not log itself.
std::mutex& Mutex() {
  static std::mutex mutex;
  return mutex;
}

LogSink& Sink() {
  static LogSink sink = WriteToStderr;
  return sink;
}

void Write(LogLevel level, std::string_view line) {
  std::lock_guard lock(Mutex());
  if (Sink()) Sink()(level, line);
}

}  // namespace

void DebugLog(std::string_view line) { Write(LogLevel::Debug, line); }

void WarningLog(std::string_view line) { Write(LogLevel::Warning, line); }

void ErrorLog(std::string_view line) { Write(LogLevel::Error, line); }

LogSink SetLogSink(LogSink sink) {
  std::lock_guard lock(Mutex());
  return std::exchange(Sink(), std::move(sink));
}

}  // namespace Mahjong
