/*
 * Plays small hand-made layouts many times through WinRate::Run and checks the totals gathered in
 * TestInfo, then checks how those totals are rounded and printed in the report. The same plays are
 * also spread over Workers, where the sums must not depend on how many threads share them. Seeds
 * are fixed, so a result can be compared exactly between runs.
 */
#include <gtest/gtest.h>

#include <climits>

#include "creator/AiReport.h"
#include "creator/Workers.h"

using namespace Mahjong;

namespace {

TileData Plain(int x, int y, int l) {
  return TileData(x, y, 2, 2, l, 0, ObjectiveType::None, BlockerType::None, PowerupType::None, true, 0);
}

MapData Map(std::vector<TileData> tiles, PlayMode mode = PlayMode::Classic) {
  MapData m;
  m.tiles = std::move(tiles);
  m.playMode = mode;
  return m;
}

// A 4 x 4 fence in the corner and 40 flat tiles in five rows of eight above it.
MapData FenceAndForty() {
  std::vector<TileData> t;
  t.emplace_back(0, 0, 4, 4, 0, 0, ObjectiveType::FenceTile, BlockerType::None, PowerupType::None, true, 0);
  // The rows begin at y 6, clear of the fence that ends at y 4, and a step of 2 is one tile width,
  // so neighbours touch without overlapping.
  for (int row = 0; row < 5; ++row)
    for (int col = 0; col < 8; ++col) t.push_back(Plain(col * 2, 6 + row * 2, 0));
  return Map(std::move(t));
}

}  // namespace

TEST(WinRate, WonPlaysRemoveEveryTileButTheFence) {
  TrialContext ctx;
  MapData map = FenceAndForty();
  TestInfo info = WinRate::Run(ctx, map, 41, 40, 7);
  EXPECT_EQ(info.plays, 40);
  EXPECT_FALSE(info.unsolvable);
  ASSERT_GT(info.totalWin, 0);
  // The map has 41 tiles, but the fence is never taken, so a won play counts 40. Tile totals grow
  // only with won plays, hence 40 times the wins below.
  EXPECT_EQ(info.minTile, 40);
  EXPECT_EQ(info.maxTile, 40);
  EXPECT_EQ(info.totalTile, 40 * info.totalWin);
  EXPECT_EQ(info.minMove, 21);  // 1 plus the 20 pairs taken
}

TEST(WinRate, LayoutThatNoDealSolvesStopsAfterTheProbe) {
  TrialContext ctx;
  // One tile on another: the lower one is never free while the upper one waits for a partner.
  MapData stacked = Map({Plain(0, 0, 0), Plain(0, 0, 1)});
  TestInfo info = WinRate::Run(ctx, stacked, 2, 1000, 1);
  EXPECT_TRUE(info.unsolvable);
  // Of the 1000 plays asked for, only the probe is run once none of its deals can be solved.
  EXPECT_EQ(info.plays, WinRate::UnsolvableProbePlays);
  EXPECT_EQ(info.unsolvedDeals, WinRate::UnsolvableProbePlays);
  EXPECT_EQ(info.totalWin, 0);
  EXPECT_EQ(info.minTile, INT_MAX);  // no won play: the minima and maxima keep their start
  EXPECT_EQ(info.maxMove, INT_MIN);

  // Three tiles can't be taken in pairs, so this layout is turned down before a single play.
  MapData odd = Map({Plain(0, 0, 0), Plain(2, 0, 0), Plain(4, 0, 0)});
  info = WinRate::Run(ctx, odd, 3, 1000, 1);
  EXPECT_TRUE(info.unsolvable);
  EXPECT_EQ(info.plays, 0);
}

TEST(WinRate, SameSeedSameResultOnOneOrManyWorkers) {
  MapData map = FenceAndForty();
  TrialContext ctx;
  TestInfo one = WinRate::Run(ctx, map, 41, 200, 99);
  for (int threads : {1, 4}) {
    Workers workers(threads);
    TestInfo many = workers.TestWinRate(map, 41, 200, 99);
    // Totals, minimum and maximum are compared because each is merged from the workers' parts in
    // its own way.
    EXPECT_EQ(many.totalWin, one.totalWin);
    EXPECT_EQ(many.totalMove, one.totalMove);
    EXPECT_EQ(many.minMove, one.minMove);
    EXPECT_EQ(many.maxMove, one.maxMove);
    EXPECT_EQ(many.plays, 200);
  }
  TestInfo other = WinRate::Run(ctx, map, 41, 200, 100);
  EXPECT_NE(other.totalMove, one.totalMove);  // another seed plays other games
}

TEST(WinRate, TestsStartedFromInsideTasksShareTheWorkers) {
  MapData map = FenceAndForty();
  TrialContext ctx;
  std::vector<int> expected;
  for (int i = 0; i < 6; ++i) expected.push_back(WinRate::Run(ctx, map, 41, 50, i).totalWin);
  Workers workers(3);
  std::vector<int> got(6);
  // Six tasks on three workers each start a test that needs those same workers, so a task that
  // merely blocked while waiting could leave nobody to do the work. Each task writes only its own
  // slot of the presized vector, which needs no lock.
  workers.ForEach(6, [&](int i, TrialContext&) { got[i] = workers.TestWinRate(map, 41, 50, i).totalWin; });
  EXPECT_EQ(got, expected);
}

TEST(WinRate, WinPercentRoundsHalvesToEven) {
  // 83.5 goes up to 84 and 82.5 goes down to 82, each to the even neighbour. No plays at all gives
  // 0.
  EXPECT_EQ(WinPercent(835, 1000), 84);
  EXPECT_EQ(WinPercent(825, 1000), 82);
  EXPECT_EQ(WinPercent(830, 1000), 83);
  EXPECT_EQ(WinPercent(1, 3), 33);
  EXPECT_EQ(WinPercent(0, 0), 0);
}

TEST(AiReport, TextShowsWinsRatioAndEstimates) {
  TestInfo info;
  info.totalWin = 830;
  info.minTile = info.maxTile = 40;
  info.totalTile = 40 * 830;
  info.minMove = 20;
  info.maxMove = 25;
  // The average is 17431 / 830, a little over 21, and is printed as 21.
  info.totalMove = 21 * 830 + 1;
  AiReport r = MakeAiReport(info, 1000);
  EXPECT_DOUBLE_EQ(r.ratio, 0.83);
  EXPECT_EQ(
      AiReportText(r),
      "Win/Lose: 830/170\nWinRate: 0.83\nTime (Min-Max-Avg):\n  99.6s 99.6s 99.6s\nMove (Min-Max-Avg):\n  20 25 21");
}

TEST(AiReport, NoWinShowsDashesInsteadOfDividingByZero) {
  TestInfo info;
  AiReport r = MakeAiReport(info, 1000);
  EXPECT_EQ(AiReportText(r),
            "Win/Lose: 0/1000\nWinRate: 0\nTime (Min-Max-Avg):\n  -s -s -s\nMove (Min-Max-Avg):\n  - - -");
  EXPECT_EQ(MakeAiReport(info, 0).ratio, 0);
}
