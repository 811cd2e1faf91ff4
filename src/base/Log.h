#pragma once
// The program's one log: plain lines from every layer, the engine's own messages included.
// By default lines go to stderr; a program or a test may install its own sink. Safe to call
// from any thread.

#include <functional>
#include <string_view>

namespace Mahjong {

enum class LogLevel { Debug, Warning, Error };

void DebugLog(std::string_view line);
void WarningLog(std::string_view line);
void ErrorLog(std::string_view line);

using LogSink = std::function<void(LogLevel, std::string_view)>;
// Replaces the sink; an empty function silences the log. Returns the previous sink.
LogSink SetLogSink(LogSink sink);

}  // namespace Mahjong
