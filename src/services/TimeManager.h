#pragma once
// Conversions between the device clock, Unix seconds and local calendar time, used by the
// daily challenge, its wait countdown and the time-away measure. The clock is replaceable
// so tests (and the frame loop) decide what "now" is. Main thread only.

#include <cstdint>

#include "data/LocalTime.h"

namespace General {

class TimeManager {
 public:
  // Replaces the clock; returns the previous one. The system clock until replaced.
  static Clock SetClock(Clock clock);

  // Unix seconds now.
  static std::int64_t GetCurrentUnixDeviceTime();
  // 1970-01-01 00:00 UTC plus `seconds`.
  static UnixTime Convert(std::int64_t seconds);
  // The local date and time now.
  static LocalTime GetLocalDeviceTime();
  // Whole seconds from 1970-01-01 00:00 to the reading, the zone not looked at.
  static std::int64_t Convert(LocalTime dateTime);
  static std::int64_t Convert(UnixTime dateTime);
  // Local seconds now: Unix seconds plus the local offset from universal time.
  static std::int64_t GetLocalDeviceTime2();
  // The next local midnight.
  static LocalTime GetTomorrowDeviceTime();
  // Real seconds until the next local midnight (the daily wait countdown).
  static std::int64_t GetSecondsToTomorrow();
};

}  // namespace General
