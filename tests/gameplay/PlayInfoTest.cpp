/*
 * Checks how PlayInfo turns score changes into stars, progress and events, and how ResultInfo
 * derives its finish count and speed. A Recorder joins the four events and keeps each raised value
 * in order, so a test can tell a silent call from one that raised an equal value. Several tests
 * call Countdown with 0 first, which brings stars and progress in line with the score before the
 * Recorder starts listening.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gameplay/PlayInfo.h"
#include "gameplay/ResultInfo.h"

namespace Mahjong {
namespace {

// The listeners capture this, so a recorder must stay at the address where it was built for as
// long as the info raises events.
struct Recorder {
  std::vector<float> scores, progress;
  std::vector<int> stars, tiles;
  explicit Recorder(PlayInfo& info) {
    info.OnScoreChange.Join([this](float v) { scores.push_back(v); });
    info.OnStarProgressChange.Join([this](float v) { progress.push_back(v); });
    info.OnStarChange.Join([this](int v) { stars.push_back(v); });
    info.OnTileLeftChange.Join([this](int v) { tiles.push_back(v); });
  }
  void Reset() { *this = Recorder(); }

 private:
  Recorder() = default;
};

// One star from 2, two from 20, three from 40; progress is the score divided by 60.
const StarInfo kStars(2, 20, 40, 60);

TEST(PlayInfo, CountdownPastZeroStopsAtZeroAndRaisesOnce) {
  PlayInfo info;
  info.CurrentScore(3);
  // Score 3 gives one star and progress 0.05, so the later drop to 0 is a real change in all three
  // values.
  info.Countdown(0, kStars);
  Recorder rec(info);
  info.Countdown(10, kStars);
  info.Countdown(1, kStars);
  info.Countdown(1, kStars);
  EXPECT_EQ(info.CurrentScore(), 0);
  EXPECT_EQ(rec.scores, std::vector<float>{0});
  EXPECT_EQ(rec.stars, std::vector<int>{0});
  EXPECT_EQ(rec.progress, std::vector<float>{0});
}

TEST(PlayInfo, StarThresholdsAreInclusiveAndTestedFromTheTop) {
  struct Case {
    float score;
    StarInfo stars;
    int expected;
  };
  const Case cases[] = {
      {2.0f, kStars, 1},
      {1.99f, kStars, 0},
      {20, kStars, 2},
      {40, kStars, 3},
      {100, kStars, 3},
      // Not ascending: 3 stars met first wins.
      {10, StarInfo(30, 20, 5, 60), 3},
      {25, StarInfo(30, 20, 50, 60), 2},
  };
  // For 25 against 30, 20, 50 the three-star bound of 50 fails and the two-star bound of 20 holds,
  // so the answer is 2 although 30 is not reached.
  for (const auto& c : cases) EXPECT_EQ(PlayInfo::StarsFor(c.score, c.stars), c.expected) << c.score;
}

TEST(PlayInfo, ClearAtZeroRaisesOnlyTheStars) {
  PlayInfo info;
  Recorder rec(info);
  info.Clear();
  EXPECT_TRUE(rec.scores.empty());
  EXPECT_EQ(rec.stars, std::vector<int>{3});
  info.CurrentScore(5);
  info.Clear();
  EXPECT_EQ(rec.scores, (std::vector<float>{5, 0}));
  EXPECT_EQ(rec.stars, (std::vector<int>{3, 3}));
}

TEST(PlayInfo, EqualValuesStillRaiseTilesAndStars) {
  PlayInfo info;
  Recorder rec(info);
  info.TileLeft(4);
  info.TileLeft(4);
  info.CurrentStar(2);
  info.CurrentStar(2);
  info.StarProgress(0);  // equal: silent
  info.CurrentScore(0);  // equal: silent
  EXPECT_EQ(rec.tiles, (std::vector<int>{4, 4}));
  EXPECT_EQ(rec.stars, (std::vector<int>{2, 2}));
  EXPECT_TRUE(rec.progress.empty());
  EXPECT_TRUE(rec.scores.empty());
}

TEST(PlayInfo, AddPointAtZeroRaisesScoreAndStarsInOneCall) {
  PlayInfo info;
  info.Countdown(0, kStars);
  Recorder rec(info);
  // 25 lies between 20 and 40, hence two stars.
  info.AddPoint(25, kStars);
  EXPECT_EQ(rec.scores, std::vector<float>{25});
  EXPECT_EQ(rec.stars, std::vector<int>{2});
  ASSERT_EQ(rec.progress.size(), 1u);
  EXPECT_FLOAT_EQ(rec.progress[0], 25.0f / 60.0f);
}

TEST(PlayInfo, ProgressStaysCappedAboveTheBudget) {
  PlayInfo info;
  info.CurrentScore(60);
  info.Countdown(0, kStars);
  Recorder rec(info);
  // 65/60 and then 70/60 are both cut to 1, which equals the progress already held, so only the
  // score is raised.
  info.AddPoint(5, kStars);
  info.AddPoint(5, kStars);
  EXPECT_EQ(info.CurrentScore(), 70);
  EXPECT_EQ(info.StarProgress(), 1);
  EXPECT_TRUE(rec.progress.empty());
  EXPECT_EQ(rec.scores.size(), 2u);
}

TEST(PlayInfo, ListenersLeaveAndNoListenerIsHarmless) {
  PlayInfo info;
  int calls = 0;
  auto id = info.OnTileLeftChange.Join([&](int) { ++calls; });
  info.TileLeft(2);
  info.OnTileLeftChange.Leave(id);
  // Tile events are raised even for an equal value, so the silence here comes from Leave and not
  // from the repeated 2.
  info.TileLeft(2);
  EXPECT_EQ(calls, 1);
}

TEST(PlayInfo, ChargeHasAFloorAndLeavesStarsToTheNextCountdown) {
  PlayInfo info;
  info.CurrentScore(50);
  info.Countdown(0, kStars);
  // 50 falls to 30 while the stars stay at 3; the next Countdown tests 30 against 40 and 20 and
  // gives 2.
  info.Charge(20);
  EXPECT_EQ(info.CurrentScore(), 30);
  EXPECT_EQ(info.CurrentStar(), 3);
  info.Countdown(0, kStars);
  EXPECT_EQ(info.CurrentStar(), 2);
  info.Charge(100);
  EXPECT_EQ(info.CurrentScore(), 0);
}

TEST(ResultInfo, FinishCountAddsThisFinishToTheRecord) {
  EXPECT_EQ(ResultInfo(1, 2, false, 3, 0, true, 0).finishCount, 1);
  EXPECT_EQ(ResultInfo(1, 2, false, 3, 0, true, 4).finishCount, 5);
  EXPECT_EQ(ResultInfo(1, 2, true, 1, 0, false, 4).finishCount, 4);
}

TEST(ResultInfo, SpeedSquaresTheTileCount) {
  PlayInfo info;
  info.totalTile = 10;
  info.CurrentScore(40);
  // The 10 tiles enter twice: 20 + 2 * 10 * 0.5 * 10 = 120.
  EXPECT_FLOAT_EQ(ResultInfo::Speed(info, kStars, 2.0f), 20 + 2.0f * 10 * 0.5f * 10);
}

}  // namespace
}  // namespace Mahjong
