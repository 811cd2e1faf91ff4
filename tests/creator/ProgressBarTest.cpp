// The progress bar's time estimate on a clock the test moves.

#include <gtest/gtest.h>

#include <sstream>

#include "creator/ProgressBar.h"

namespace Mahjong {
namespace {

using namespace std::chrono_literals;

struct FakeClock {
  std::chrono::steady_clock::time_point now{};
  ProgressBar::Clock Get() {
    return [this] { return now; };
  }
};

TEST(ProgressBar, EstimateFollowsTheRecentPace) {
  FakeClock clock;
  std::ostringstream out;
  ProgressBar bar("generate", 100, out, false, clock.Get());
  // Half the work in 10 s, one item a second...
  for (int i = 0; i < 10; ++i) {
    clock.now += 1s;
    bar.Advance(5);
  }
  EXPECT_EQ(bar.Line(), "generate [###############---------------] 50/100  10s, about 10s left");
  // ...then one item every 6 s: the estimate turns to that pace, not the run's average
  // (which would still promise about 50 s).
  for (int i = 0; i < 10; ++i) {
    clock.now += 6s;
    bar.Advance(1);
  }
  EXPECT_EQ(bar.Line(), "generate [##################------------] 60/100  1m10s, about 4m00s left");
}

TEST(ProgressBar, FinishedOrEmptyWorkHasNoEstimate) {
  FakeClock clock;
  std::ostringstream out;
  ProgressBar bar("test", 2, out, false, clock.Get());
  EXPECT_EQ(bar.Line(), "test [------------------------------] 0/2  0s");
  clock.now += 3s;
  bar.Advance(2);
  EXPECT_EQ(bar.Line(), "test [##############################] 2/2  3s");
}

}  // namespace
}  // namespace Mahjong
