/*
 * Checks the grid under the board and the arithmetic around it: node lookup and neighbours,
 * occupation by layer, support from the tiles below, conversion between cells and positions, and
 * the outer limits of a layout. Plain tests make their own board or call the static helpers
 * directly, while those on the fixture lay tiles with Build and then ask the shared board or
 * controller. The expected numbers pin cell sizes and layer offsets, so changing either means
 * recomputing them.
 */
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

#include "BoardTestSupport.h"
#include "base/FixedList.h"
#include "board/BoardController.h"
#include "board/Utils.h"

namespace Lumora::Test {
namespace {

TEST(Grid, NodesAndEdges) {
  BoardController board(16, 18, 6);
  // The last of 16 * 18 = 288 nodes; the corner has index 287 whether nodes are stored by row or
  // by column, so this does not pin the order.
  EXPECT_EQ(board.FindNodeAt(15, 17), &board.nodes()[287]);
  EXPECT_EQ(board.FindNodeAt(16, 0), nullptr);
  EXPECT_EQ(board.FindNodeAt(0, 18), nullptr);
  EXPECT_EQ(board.FindNodeAt(-1, 3), nullptr);

  Node* origin = board.FindNodeAt(0, 0);
  EXPECT_EQ(origin->GetNeighbor(Direction::Left), nullptr);
  EXPECT_EQ(origin->GetNeighbor(Direction::Bottom), nullptr);
  EXPECT_EQ(origin->GetNeighbor(Direction::Top), board.FindNodeAt(0, 1));
  EXPECT_EQ(origin->GetNeighbor(Direction::Right), board.FindNodeAt(1, 0));
  // Float arguments are a position, not a cell: (1.5, 2.0) lies in cell (1, 1).
  EXPECT_EQ(board.FindNodeAt(1.5f, 2.0f), board.FindNodeAt(1, 1));

  EXPECT_FALSE(board.IsAvailableAt(15, 0, 0, 2, 2));  // column 16 does not exist
  // The last 2 x 2 place that fits: columns 14 and 15, rows 16 and 17.
  EXPECT_TRUE(board.IsAvailableAt(14, 16, 0, 2, 2));
}

TEST(Grid, OccupationAboveTheLayerCountReadsEmpty) {
  BoardController board(4, 4, 6);
  Tile tile;
  Node* node = board.FindNodeAt(1, 1);
  node->SetOccupied(5, &tile);
  node->SetOccupied(6, &tile);  // the fence's upper half on the top layer
  EXPECT_EQ(node->GetOccupied(5), &tile);
  EXPECT_EQ(node->GetOccupied(6), nullptr);
  EXPECT_EQ(node->GetOccupied(-1), nullptr);
  board.Clear();
  EXPECT_FALSE(node->IsOccupied(5));
  EXPECT_THROW(BoardController(2, 2, Node::MaxLayers + 1), std::invalid_argument);
}

class BaseTest : public BoardTest {};

TEST_F(BaseTest, HasBaseNeedsEveryCellCovered) {
  Build({Rec(0, 0, 0)});
  EXPECT_TRUE(board.HasBaseAt(0, 0, 0, 2, 2));
  // Needs columns 1 and 2, but the tile covers only 0 and 1. The layer passed is the one the
  // supporting tiles lie on.
  EXPECT_FALSE(board.HasBaseAt(1, 0, 0, 2, 2));
  EXPECT_FALSE(board.IsAvailableAt(1, 0, 0, 2, 2));
  controller.Clear(true);
  Build({Rec(0, 0, 0), Rec(2, 0, 0)});
  EXPECT_TRUE(board.HasBaseAt(1, 0, 0, 2, 2));  // covered by two tiles
  // Row 2 has nothing under it, though row 1 is covered.
  EXPECT_FALSE(board.HasBaseAt(1, 1, 0, 2, 2));
}

TEST(Geometry, CellsAndPositions) {
  struct Case {
    float x, y;
    GridPos cell;
  } cases[] = {
      {0.6f, 0.9f, {0, 0}}, {0.8f, 1.0f, {1, 1}}, {-0.8f, -1.0f, {-1, -1}}, {1e30f, -1e30f, {1000000000, -1000000000}}};
  // Rounding goes to the nearest cell, with a different step per axis: x turns over between 0.6
  // and 0.8, y between 0.9 and 1.0. Huge values are clamped, because converting an out-of-range
  // float to int is undefined.
  for (const Case& c : cases) {
    EXPECT_EQ(Utils::FindNodeGridCoord(c.x, c.y), c.cell) << c.x << "," << c.y;
  }

  const Vec3 p = Utils::GetTilePos(3, 4, 2, 2, 2);
  EXPECT_FLOAT_EQ(p.x, 4.7f);
  EXPECT_FLOAT_EQ(p.y, 8.1f);
  EXPECT_FLOAT_EQ(p.z, -1.99f);
  const Vec3 offset = Utils::GetLayerOffset(2);
  EXPECT_FLOAT_EQ(offset.x, -0.3f);
  EXPECT_FLOAT_EQ(offset.y, 0.45f);

  // The tile cell is the inverse of the tile position, for both sizes.
  for (int size : {2, 4})
    for (int x = 0; x < 16; x += 3)
      for (int y = 0; y < 18; y += 5)
        EXPECT_EQ(Utils::FindTileGridCoord(Utils::GetTilePosX(x, size), Utils::GetTilePosY(y, size), size, size),
                  (GridPos{x, y}));

  Tile tile;
  tile.layer = 2;
  EXPECT_FLOAT_EQ(Utils::GetHeightPosOffset(tile).y, 60.0f);
  EXPECT_FLOAT_EQ(Utils::GetHeightPosOffset(tile).z, -1.0f);
}

TEST(Geometry, LimitUsesTheBoardsHighestLayer) {
  struct Case {
    int totalLayer;
    float left, right, top, bottom;
  } cases[] = {{0, -0.9f, 1.9f, 2.4f, -1.4f}, {2, -1.5f, 1.9f, 3.3f, -1.4f}};
  for (const Case& c : cases) {
    // The limits start inside out so that the first tile replaces all four.
    float left = static_cast<float>(INT_MAX), bottom = left;
    float right = static_cast<float>(INT_MIN), top = right;
    Utils::CheckLimit(left, right, top, bottom, 0, 0, 2, 2, c.totalLayer);
    EXPECT_FLOAT_EQ(left, c.left);
    EXPECT_FLOAT_EQ(right, c.right);
    EXPECT_FLOAT_EQ(top, c.top);
    EXPECT_FLOAT_EQ(bottom, c.bottom);
  }
}

TEST_F(BaseTest, GetLimitOverTheBoard) {
  float left, right, top, bottom;
  controller.GetLimit(left, right, top, bottom);
  // With no tiles the starting values come back; INT_MAX has no exact float and rounds up to
  // 2147483648.
  EXPECT_EQ(left, 2147483648.0f);
  EXPECT_EQ(bottom, 2147483648.0f);
  EXPECT_EQ(right, -2147483648.0f);
  EXPECT_EQ(top, -2147483648.0f);

  Build({Rec(0, 0, 0), Rec(0, 0, 1), Rec(0, 0, 2)});
  controller.GetLimit(left, right, top, bottom);
  EXPECT_FLOAT_EQ(left, -1.5f);
  EXPECT_FLOAT_EQ(right, 1.9f);
  EXPECT_FLOAT_EQ(top, 3.3f);
  EXPECT_FLOAT_EQ(bottom, -1.4f);
}

TEST(FixedList, RemoveFindsGridVectorsByValue) {
  FixedList<GridPos3> list(3);
  list.Add({1, 2, 0});
  list.Add({3, 4, 1});
  list.Remove({3, 4, 1});
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list[0], (GridPos3{1, 2, 0}));
  list.ClearAt(2);  // checked against the capacity only
  EXPECT_EQ(list.Count(), 1);
  // Index 2 passed with one entry in use; 3 equals the capacity.
  EXPECT_THROW(list.ClearAt(3), std::out_of_range);
}

}  // namespace
}  // namespace Lumora::Test
