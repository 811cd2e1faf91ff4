/*
 * Tests TimeManager's local-time sums with a frozen clock in chosen time zones. At() sets TZ,
 * makes the C library read it again and fixes the current time, and TearDown undoes all of this.
 */
#include <gtest/gtest.h>
#include <time.h>

#include "services/TimeManager.h"
#include "support/TestSupport.h"

namespace {

using namespace General;
using namespace std::chrono;

class TimeManagerTest : public testing::Test {
 protected:
  void At(const char* tz, sys_seconds now) {
    zone.emplace("TZ", std::string(tz));
    tzset();
    TimeManager::SetClock([now] { return now; });
  }
  void TearDown() override {
    TimeManager::SetClock(nullptr);
    zone.reset();
    // Without this the C library would keep the test's zone after TZ is restored.
    tzset();
  }
  std::optional<TestSupport::ScopedEnv> zone;
};

constexpr sys_days Dec23{year{2026} / 12 / 23};

TEST_F(TimeManagerTest, HalfAnHourBeforeLocalMidnight) {
  // TZ strings count hours west of UTC, so "-7" means seven hours ahead. Local 23:30 is therefore
  // 16:30 UTC, with 1800 s left to midnight.
  At("<+07>-7", Dec23 + hours{23} + minutes{30} - hours{7});
  const LocalTime now = TimeManager::GetLocalDeviceTime();
  EXPECT_EQ(TimeManager::Convert(TimeManager::GetTomorrowDeviceTime()) - TimeManager::Convert(now), 1800);
  EXPECT_EQ(TimeManager::GetSecondsToTomorrow(), 1800);
  EXPECT_EQ(floor<days>(now), local_days{year{2026} / 12 / 23});
}

TEST_F(TimeManagerTest, LocalSecondsRunAheadByTheZonesOffset) {
  At("<+02>-2", Dec23 + hours{12});
  EXPECT_EQ(TimeManager::GetLocalDeviceTime2() - TimeManager::GetCurrentUnixDeviceTime(), 7200);
  // Three and a half hours west is -(3 * 3600 + 1800) = -12600 s.
  At("<-0330>3:30", Dec23 + hours{12});
  EXPECT_EQ(TimeManager::GetLocalDeviceTime2() - TimeManager::GetCurrentUnixDeviceTime(), -12600);
}

TEST_F(TimeManagerTest, ConvertGoesBothWays) {
  At("UTC0", Dec23);
  const std::int64_t unix = TimeManager::GetCurrentUnixDeviceTime();
  EXPECT_EQ(TimeManager::Convert(TimeManager::Convert(unix)), unix);
  EXPECT_EQ(TimeManager::Convert(std::int64_t{0}), sys_seconds{});
}

TEST_F(TimeManagerTest, OnADayWhoseClocksFallBackTheWaitIsTheRealOne) {
  // 2026-10-25 03:00 summer time becomes 02:00: from 01:00 to midnight is 24 real hours.
  At("CET-1CEST,M3.5.0,M10.5.0/3", sys_days{year{2026} / 10 / 25} + hours{1} - hours{2});
  EXPECT_EQ(TimeManager::GetSecondsToTomorrow(), 24 * 3600);
  EXPECT_EQ(TimeManager::Convert(TimeManager::GetTomorrowDeviceTime()) -
                TimeManager::Convert(TimeManager::GetLocalDeviceTime()),
            23 * 3600)
      << "the wall-clock readings differ by an hour less";
}

}  // namespace
