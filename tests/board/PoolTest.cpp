/*
 * Checks which idle tile the pool hands out next, what a release does to a tile's view, and what
 * emptying or refreshing the pool leaves behind. Tiles move in a circle: a request takes the idle
 * tile released last, or makes one when none is idle, and a release puts it back unless the pool
 * is destructive. Whether a tile has a view is settled when it is made. The last test plays a
 * bot's game on kept tiles and compares the call logs of their views before and after.
 */
#include <gtest/gtest.h>

#include "board/BoardTestSupport.h"
#include "board/BotController.h"

namespace TestSupport {
namespace {

using O = ObjectiveType;
using B = BlockerType;
using P = PowerupType;

// The requests differ at most in type, so the tests tell tiles apart by their pointers.
Tile* Get(PoolController& pool, int type = 0) {
  return pool.GetTile(0, 0, 0, 2, 2, type, O::None, B::None, P::None, true, true, 0);
}

TEST(Pool, ViewlessTilesAreDroppedByEmptyPool) {
  PoolController pool(false, false);
  Tile* tile = Get(pool);
  EXPECT_EQ(tile->view, nullptr);
  pool.Release(tile);
  ASSERT_EQ(pool.GetTiles().size(), 1u);
  pool.EmptyPool();
  EXPECT_TRUE(pool.GetTiles().empty());
}

// After the releases a, b, b the idle list is a, b: a second entry for b would hand the same tile
// to two owners, and the last request would return b instead of a.
TEST(Pool, LastReleasedComesBackFirstAndOnlyOnce) {
  PoolController pool(false, false);
  Tile* a = Get(pool, 1);
  Tile* b = Get(pool, 2);
  pool.Release(a);
  pool.Release(b);
  pool.Release(b);
  EXPECT_EQ(pool.GetTiles().size(), 2u);
  Tile* first = Get(pool, 7);
  EXPECT_EQ(first, b);
  EXPECT_EQ(first->type, 7);  // refreshed with the new values
  EXPECT_FALSE(first->inPool);
  EXPECT_EQ(Get(pool), a);
}

TEST(Pool, DestructivePoolNeverHoldsATile) {
  PoolController pool(true, true);
  FakeViews views{pool};
  for (int i = 0; i < 3; ++i) pool.Release(Get(pool));
  EXPECT_TRUE(pool.GetTiles().empty());
  ASSERT_EQ(views.views.size(), 3u);
  for (const auto& view : views.views) EXPECT_TRUE(view->destroyed);
}

// The idle list a, bare, b becomes b, a. Requests take from the end, so a now comes out before b,
// the opposite of the usual last-released-first order.
TEST(Pool, EmptyPoolKeepsViewTilesReversed) {
  PoolController pool(true, false);
  FakeViews views{pool};
  Tile* a = Get(pool);
  Tile* b = Get(pool);
  pool.withView = false;
  Tile* bare = Get(pool);
  pool.Release(a);
  pool.Release(bare);
  pool.Release(b);
  pool.EmptyPool();
  ASSERT_EQ(pool.GetTiles().size(), 2u);
  pool.withView = true;
  EXPECT_EQ(Get(pool), a);
  EXPECT_EQ(Get(pool), b);
  EXPECT_NE(Get(pool)->view, nullptr);  // made anew: the view-less idle tile was dropped
}

TEST(Pool, ReleaseHidesAndReuseKeepsTheViewKind) {
  PoolController pool(false, false);
  FakeViews views{pool};
  Tile* bare = Get(pool);
  pool.Release(bare);
  pool.withView = true;
  EXPECT_EQ(Get(pool), bare);
  EXPECT_EQ(bare->view, nullptr);  // made without a view, stays without one

  Tile* viewed = Get(pool);
  ASSERT_NE(viewed->view, nullptr);
  FakeView& view = FakeViews::Of(viewed);
  pool.Release(viewed);
  pool.Release(viewed);
  EXPECT_EQ(view.Count("Active:0"), 2);  // the second release still hides
  EXPECT_EQ(pool.GetTiles().size(), 1u);

  // The idle tile is tied to a cell by hand: Refresh must cut such links, or the tile would still
  // point into a board that may be gone.
  BoardController board(4, 4, 1);
  viewed->nodes[0] = board.FindNodeAt(0, 0);
  viewed->nodeLength = 4;
  pool.Refresh();
  EXPECT_EQ(viewed->nodes[0], nullptr);
}

class TrialOnPooledTilesTest : public BoardTest {};

// The level-start search plays on tiles the pool kept from the last level, views and all, on
// a worker thread: none of its moves may reach a view.
TEST_F(TrialOnPooledTilesTest, ATrialGameSendsTheViewsOfItsTilesNothing) {
  FakeViews views{pool};
  const std::vector<TileData> records{Rec(0, 0, 0, 3, O::None, B::Frozen),
                                      Rec(4, 0, 0, 3, O::None, B::Frozen),
                                      Rec(8, 0, 0, 5, O::None, B::Hidden),
                                      Rec(12, 0, 0, 5, O::None, B::NormalWrap),
                                      Rec(0, 4, 0, 7, O::None, B::Flip),
                                      Rec(4, 4, 0, 7, O::None, B::Flip),
                                      Rec(8, 4, 1, 9),
                                      Rec(12, 4, 0, 9)};
  BuildMap(records, PlayMode::Classic, Direction::Left, true);
  controller.Clear(true);
  ASSERT_EQ(pool.GetTiles().size(), records.size());
  // Hiding a view on release is itself a logged call, so the counts are taken only after the first
  // level is cleared.
  std::vector<size_t> before;
  for (const auto& view : views.views) before.push_back(view->calls.size());

  // This affects only tiles made from now on; the eight kept ones come back with their views.
  pool.withView = false;
  Build(records);
  for (const Tile* tile : controller.GetTiles()) ASSERT_NE(tile->view, nullptr) << "the trial reuses the kept tiles";
  BotController bot;
  EXPECT_TRUE(bot.PlaySmart(controller));
  controller.Clear(true);

  // The trial's Clear has already run, so releasing its tiles must be as silent as the moves.
  ASSERT_EQ(views.views.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    const auto& calls = views.views[i]->calls;
    std::string extra;
    for (size_t c = before[i]; c < calls.size(); ++c) extra += calls[c] + " ";
    EXPECT_EQ(calls.size(), before[i]) << "view " << i << " was asked: " << extra;
  }
}

}  // namespace
}  // namespace TestSupport
