/*
 * Converts between Unix time and local wall-clock readings through the C library's time zone
 * rules, and does the day arithmetic on the local readings.
 */
#include "data/LocalTime.h"

#include <ctime>

namespace General {

using namespace std::chrono;

UnixTime SystemNow() { return floor<seconds>(system_clock::now()); }

LocalTime ToLocal(UnixTime t) {
  const std::time_t raw = t.time_since_epoch().count();
  std::tm parts{};
  localtime_r(&raw, &parts);
  // The C fields count years from 1900 and months from 0.
  const local_days day{year{parts.tm_year + 1900} / month(parts.tm_mon + 1) / parts.tm_mday};
  return day + hours{parts.tm_hour} + minutes{parts.tm_min} + seconds{parts.tm_sec};
}

bool IsSameLocalDay(LocalTime a, LocalTime b) { return floor<days>(a) == floor<days>(b); }

// A reading of exactly 00:00 gives the following midnight, never itself.
LocalTime NextLocalMidnight(LocalTime t) { return LocalTime{floor<days>(t) + days{1}}; }

std::int64_t SecondsToNextLocalMidnight(UnixTime now) {
  const year_month_day next{floor<days>(NextLocalMidnight(ToLocal(now)))};
  std::tm parts{};
  parts.tm_year = int(next.year()) - 1900;
  parts.tm_mon = int(unsigned(next.month())) - 1;
  parts.tm_mday = int(unsigned(next.day()));
  parts.tm_isdst = -1;  // let the zone's rules decide
  // Going back through the zone keeps the count real: from midnight on a 23-hour day it is 82800,
  // not 86400.
  const std::time_t midnight = std::mktime(&parts);
  return std::int64_t(midnight) - now.time_since_epoch().count();
}

}  // namespace General
