#include <gtest/gtest.h>

#include <vector>

#include "gameplay/KeyboardFocus.h"

namespace Mahjong {
namespace {

using D = FocusDirection;

// Centres in world units (a tile is 2.8 wide and 3.8 high; y up).
TEST(KeyboardFocus, ArrowsGoToTheNearestFreeTileThatWayTheUpperLayerFirst) {
  const std::vector<FocusPoint> board = {
      {0, 0, 0},         // 0: the focused tile
      {2.8f, 0, 0},      // 1: right neighbour
      {5.6f, 0, 0},      // 2: two to the right
      {2.8f, 0.1f, 1},   // 3: on the upper layer, as near as 1
      {0, 3.8f, 0},      // 4: straight up
      {2.8f, 3.8f, 0},   // 5: up and to the right
      {-8.4f, 1.9f, 0},  // 6: far left, half a row up
      {0, -7.6f, 0},     // 7: two rows down
  };
  struct Case {
    const char* why;
    FocusPoint from;
    D dir;
    int expected;
  };
  const Case cases[] = {
      {"right: the upper of two as near", board[0], D::Right, 3},
      {"up: straight up before up and aside", board[0], D::Up, 4},
      {"left: the only one that way, however far", board[0], D::Left, 6},
      {"down", board[0], D::Down, 7},
      {"right from the right neighbour", board[1], D::Right, 2},
      {"the end of the row stays", board[2], D::Right, -1},
      {"a tile that only overlaps is not ahead", {2.8f, 0.1f, 1}, D::Down, 7},
      {"along its own row", {0, 3.8f, 0}, D::Right, 5},
  };
  for (const Case& c : cases) EXPECT_EQ(NearestInDirection(board, c.from, c.dir), c.expected) << c.why;
}

TEST(KeyboardFocus, TheFirstPressShowsTheTopTileNearestTheMiddle) {
  const std::vector<FocusPoint> points = {{-5, 0, 0}, {0, 0, 0}, {6, 0, 1}, {2, 0, 1}};
  EXPECT_EQ(FirstFocus(points), 3);
  EXPECT_EQ(FirstFocus({}), -1);
}

}  // namespace
}  // namespace Mahjong
