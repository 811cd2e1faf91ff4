#include <gtest/gtest.h>

#include "gameplay/CameraFraming.h"

namespace Mahjong {
namespace {

CameraFraming Framing() {
  CameraFraming f;
  f.ComputeOffsets({0, 1920, 0, 0}, 14);  // no bars: the whole height
  return f;
}

TEST(CameraFraming, OffsetsFromBarsAndSafeArea) {
  CameraFraming f;
  f.uiOffset = 20;
  f.ComputeOffsets({40, 1920, 200, 300}, 10);
  const float total = 1920 + 80;
  EXPECT_FLOAT_EQ(f.screenOffsetY, 1 - (40 + 240 + 340) / total);
  EXPECT_FLOAT_EQ(f.centerOffsetY, (240.0f - 340.0f) / total * 10);
  f.ComputeOffsets({0, 100, 0, 0}, 99);  // computed once only
  EXPECT_FLOAT_EQ(f.centerOffsetY, (240.0f - 340.0f) / total * 10);
}

TEST(CameraFraming, ASideColumnGivesTheBoardTheHeightAndMovesItRight) {
  CameraFraming f;
  // 3413 x 1920 canvas (16:9) with the bars in a 1080 column: no height goes to the bars.
  CameraFraming::Screen screen{0, 1920, 330, 280};
  screen.side = 1080, screen.canvasWidth = 3413;
  f.ComputeOffsets(screen, 14);
  EXPECT_FLOAT_EQ(f.screenOffsetY, 1);
  EXPECT_FLOAT_EQ(f.centerOffsetY, 0);
  const float aspect = 3413.f / 1920.f;
  auto move = f.Frame(false, -40, 40, 5, -5, {0, 0, -10, aspect, 14}, true);
  ASSERT_TRUE(move);
  const float share = 1 - 1080.f / 3413.f;
  EXPECT_FLOAT_EQ(move->orthoSize, 0.5f * 80 / aspect / 0.9f / share);
  // The board's centre is the centre of the part right of the column.
  const float halfView = aspect * move->orthoSize;
  const float columnEdge = move->x - halfView + 2 * halfView * (1080.f / 3413.f);
  EXPECT_NEAR(columnEdge + (move->x + halfView - columnEdge) / 2, 0, 1e-3);
}

TEST(CameraFraming, SmallBoardKeepsTheMinimumSize) {
  auto f = Framing();
  auto move = f.Frame(false, -4.2f, 4.2f, 1.9f, -1.9f, {0, 0, -10, 0.5625f, 5}, true);
  ASSERT_TRUE(move);
  EXPECT_FLOAT_EQ(move->orthoSize, 14);
  EXPECT_EQ(move->duration, 0);
  EXPECT_FLOAT_EQ(move->z, -10);
}

TEST(CameraFraming, WideBoardsFollowTheWidthTallBoardsTheHeight) {
  auto f = Framing();
  f.screenOffsetY = 0.5f;
  auto wide = f.Frame(false, -30, 30, 2, -2, {0, 0, 0, 0.5f, 14}, true);
  EXPECT_FLOAT_EQ(wide->orthoSize, 0.5f * (60 / 0.5f / 0.9f));
  auto tall = f.Frame(false, -1, 1, 20, -20, {0, 0, 0, 0.5f, 14}, true);
  EXPECT_FLOAT_EQ(tall->orthoSize, 0.5f * (40 / 0.5f));
}

TEST(CameraFraming, AnimatedDurationIsClamped) {
  auto f = Framing();
  // 100 units of travel at 0.05 s/unit = 5 s, cut to 1.6 s; the board sticks out so it moves.
  auto far = f.Frame(true, 95, 105, 5, -5, {0, 0, 0, 0.5625f, 14}, true);
  ASSERT_TRUE(far);
  EXPECT_FLOAT_EQ(far->duration, 1.6f);
  // A framing that sticks out but barely moves takes the 0.5 s floor.
  auto f2 = Framing();
  auto near = f2.Frame(true, -20, 20, 2, -2, {-1, 0, 0, 0.5625f, 39.3f}, true);
  ASSERT_TRUE(near);
  EXPECT_FLOAT_EQ(near->duration, 0.5f);
}

TEST(CameraFraming, SmallChangesOfAFittingBoardAreIgnored) {
  auto f = Framing();
  const CameraFraming::Camera cam{0, 0, 0, 0.5625f, 20};
  ASSERT_TRUE(f.Frame(false, -10, 10, 20, -20, cam, true));  // needH 40 -> target 20
  // The same board a little narrower: zoom change below minOrthChange.
  EXPECT_FALSE(f.Frame(true, -9.5f, 9.5f, 19.5f, -19.5f, cam, true));
  // Much smaller: zoom changes by more than 1 and the extent moved: reframed.
  EXPECT_TRUE(f.Frame(true, -8, 8, 16, -16, cam, true));
}

TEST(CameraFraming, NoAnimatedFramingWithoutTiles) {
  auto f = Framing();
  const CameraFraming::Camera cam{0, 0, 0, 0.5625f, 20};
  EXPECT_FALSE(f.Frame(true, 2147483648.0f, -2147483648.0f, -2147483648.0f, 2147483648.0f, cam, true));
  EXPECT_FALSE(f.Frame(true, -10, 10, 10, -10, cam, false));
}

}  // namespace
}  // namespace Mahjong
