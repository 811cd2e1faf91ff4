/*
 * Swaps the process's log sink for one that files lines into two vectors, and puts the old sink
 * back when the scope ends. Nested captures must therefore end in reverse order.
 */
#pragma once
// The log lines of a scope, collected instead of printed.

#include <string>
#include <string_view>
#include <vector>

#include "base/Log.h"

namespace TestSupport {

class LogCapture {
 public:
  LogCapture() {
    // The sink keeps a pointer to this object, which is why copying is deleted. Every level other
    // than Error lands in debug.
    previous_ = Mahjong::SetLogSink([this](Mahjong::LogLevel level, std::string_view line) {
      (level == Mahjong::LogLevel::Error ? errors : debug).emplace_back(line);
    });
  }
  ~LogCapture() { Mahjong::SetLogSink(std::move(previous_)); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  bool ErrorContains(std::string_view part) const {
    for (const auto& line : errors)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

  std::vector<std::string> errors;
  std::vector<std::string> debug;

 private:
  Mahjong::LogSink previous_;
};

}  // namespace TestSupport
