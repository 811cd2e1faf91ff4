#pragma once
// The device clock and the local calendar, without the engine. Local time follows the process
// time zone (TZ), and the clock is a plain function, so tests can fix both.

#include <chrono>
#include <cstdint>
#include <functional>

namespace General {

using UnixTime = std::chrono::sys_seconds;     // universal time, whole seconds
using LocalTime = std::chrono::local_seconds;  // a local wall-clock reading, whole seconds

// Answers the current Unix time.
using Clock = std::function<UnixTime()>;
UnixTime SystemNow();

// The local wall-clock reading at `t` in the process time zone.
LocalTime ToLocal(UnixTime t);
// Same local calendar day (same year and day of the year).
bool IsSameLocalDay(LocalTime a, LocalTime b);
// 00:00 of the local day after `t`.
LocalTime NextLocalMidnight(LocalTime t);
// Real seconds from `now` to the next local midnight; differs from the difference of the two
// wall-clock readings on a day whose clocks move (summer time).
std::int64_t SecondsToNextLocalMidnight(UnixTime now);

}  // namespace General
