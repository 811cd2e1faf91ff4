/*
 * Every reading of the present time goes through CurrentClock, so replacing the clock shifts them
 * all together.
 */
#include "services/TimeManager.h"

#include <utility>

namespace General {

namespace {
Clock& CurrentClock() {
  static Clock clock = SystemNow;
  return clock;
}
}  // namespace

Clock TimeManager::SetClock(Clock clock) {
  // An empty clock would throw when called, so passing one restores the system clock.
  if (!clock) clock = SystemNow;
  return std::exchange(CurrentClock(), std::move(clock));
}

std::int64_t TimeManager::GetCurrentUnixDeviceTime() { return Convert(CurrentClock()()); }

UnixTime TimeManager::Convert(std::int64_t seconds) { return UnixTime{std::chrono::seconds{seconds}}; }

LocalTime TimeManager::GetLocalDeviceTime() { return ToLocal(CurrentClock()()); }

std::int64_t TimeManager::Convert(LocalTime dateTime) { return dateTime.time_since_epoch().count(); }

std::int64_t TimeManager::Convert(UnixTime dateTime) { return dateTime.time_since_epoch().count(); }

// Counts the local reading as if it were universal time: at UTC+2, Unix second 1000 gives 8200.
std::int64_t TimeManager::GetLocalDeviceTime2() { return Convert(GetLocalDeviceTime()); }

LocalTime TimeManager::GetTomorrowDeviceTime() { return NextLocalMidnight(GetLocalDeviceTime()); }

std::int64_t TimeManager::GetSecondsToTomorrow() { return SecondsToNextLocalMidnight(CurrentClock()()); }

}  // namespace General
