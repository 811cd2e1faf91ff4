#pragma once
// The log of the designer's window, written to stderr once a frame instead of line by line:
// opening a map writes a line per tile, and a terminal takes a system call for each write.
// Errors are written at once, after what came before them.

#include <mutex>
#include <string>

#include "base/Log.h"

namespace Mahjong {

class LogBatch {
 public:
  // Becomes the log's sink until destroyed; the sink it replaced comes back then.
  LogBatch();
  ~LogBatch();
  LogBatch(const LogBatch&) = delete;
  LogBatch& operator=(const LogBatch&) = delete;

  // Writes the lines held so far. Any thread.
  void Flush();

 private:
  void Add(LogLevel level, std::string_view line);
  void WriteHeld();  // with mutex_ held

  std::mutex mutex_;
  std::string held_;
  LogSink previous_;
};

}  // namespace Mahjong
