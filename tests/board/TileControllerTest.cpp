/*
 * Builds small boards from tile records through the shared fixture, then checks what the tile
 * controller reports about them: objective counts, wins, lookups, tints, refused records and
 * pooled tiles. Records go in through Build, BuildMap or Init, and At fetches the live tile on a
 * cell, on layer 0 unless a layer is given. The controller, board and pool belong to the fixture
 * and last for one whole test, so a test that needs a second board calls Clear(true) before it
 * builds again.
 */
#include <gtest/gtest.h>

#include "board/BoardTestSupport.h"

namespace TestSupport {
namespace {

using O = ObjectiveType;
using B = BlockerType;
using P = PowerupType;

class LiveBoardTest : public BoardTest {};

TEST_F(LiveBoardTest, InitCountsObjectivesAndFindsTheFence) {
  BuildMap(
      {FenceRec(6, 6, 0), Rec(0, 0, 0, 0, O::PandaTile), Rec(2, 0, 0, 0, O::PandaTile), Rec(4, 0, 0, 0, O::PandaTile),
       Rec(12, 0, 0, 0, O::PandaTile), Rec(0, 10, 0, 3, O::None), Rec(0, 10, 1, 3, O::None)},
      PlayMode::Collect, Direction::Top);
  EXPECT_EQ(controller.fence, At(6, 6));
  EXPECT_FALSE(controller.isFenceOpen);
  // The four pandas count as objectives, while the fence and the two plain tiles do not.
  EXPECT_EQ(controller.objectiveTileNb, 4);
  // This is the highest layer index in use, not the number of layers.
  EXPECT_EQ(controller.maxLayer, 1);
  EXPECT_EQ(controller.fenceDir, Direction::Top);
  EXPECT_EQ(controller.playMode, PlayMode::Collect);
  EXPECT_FALSE(controller.IsWin());
  EXPECT_TRUE(At(0, 10, 1)->CanChoose());
  EXPECT_FALSE(At(0, 10, 0)->CanChoose());
}

// Without objectives to collect, the board is won once no tile but a fence remains. In Collect
// mode the objective count decides: removing the two rabbits brings it to 0 and wins with two
// plain tiles still standing. The rabbits have kinds 0 and 9, so Remove takes the pair it is given
// without requiring equal kinds.
TEST_F(LiveBoardTest, WinningByMode) {
  Build({FenceRec(6, 6, 0), Rec(0, 0, 0, 1), Rec(12, 0, 0, 1)});
  EXPECT_FALSE(controller.IsWin());
  controller.Remove(At(0, 0), At(12, 0), true);
  EXPECT_TRUE(controller.IsWin());  // only the fence is left

  controller.Clear(true);
  Build({Rec(0, 0, 0, 1), Rec(12, 0, 0, 1)});
  controller.Remove(At(0, 0), At(12, 0), true);
  EXPECT_TRUE(controller.IsWin());

  controller.Clear(true);
  BuildMap({Rec(0, 0, 0, 0, O::RabbitTile), Rec(4, 0, 0, 9, O::RabbitTile), Rec(8, 0, 0, 1), Rec(12, 0, 0, 1)},
           PlayMode::Collect);
  controller.Remove(At(0, 0), At(4, 0), true);
  EXPECT_EQ(controller.objectiveTileNb, 0);
  EXPECT_TRUE(controller.IsWin());  // plain tiles may stay
}

TEST_F(LiveBoardTest, FlipTilesTurnAtInitOnlyWhenFree) {
  Build({Rec(0, 0, 0, 1, O::None, B::Flip), Rec(4, 0, 0, 1, O::None, B::Flip), Rec(4, 0, 1, 2)});
  EXPECT_FALSE(At(0, 0)->IsUp());
  EXPECT_TRUE(At(4, 0)->IsUp());  // covered: keeps its face
  controller.Flip(false);
  EXPECT_TRUE(At(0, 0)->IsUp());
}

// The last argument is the highest layer that may be returned, counted from the bottom: 0 finds
// layer 0, 1 finds layer 1, and 5 finds layer 2 because the stack ends there.
TEST_F(LiveBoardTest, FindTileAtPointTakesTheHighestUnderTheLimit) {
  Build({Rec(4, 4, 0), Rec(4, 4, 1), Rec(4, 4, 2), Rec(10, 10, 0)});
  const Vec3 centre = Utils::GetTilePos(4, 4, 0, 2, 2);
  struct {
    int fromTop, layer;
  } cases[] = {{0, 0}, {1, 1}, {5, 2}};
  for (const auto& c : cases) {
    Tile* found = controller.FindTileAt(centre.x, centre.y + 0.4f, c.fromTop);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->gridL, c.layer) << c.fromTop;
  }
  EXPECT_EQ(controller.FindTileAt(-5.0f, -5.0f, 5), nullptr);
  // A 2x2 tile at 4,4 also covers node 5,5, so the lookup works from any node under the tile, not
  // just its corner. Node 9,9 lies just outside the tile at 10,10.
  EXPECT_EQ(controller.FindTileAt(board.FindNodeAt(5, 5), 5), At(4, 4, 2));
  EXPECT_EQ(controller.FindTileAt(board.FindNodeAt(5, 5), 1), At(4, 4, 1));
  EXPECT_EQ(controller.FindTileAt(board.FindNodeAt(9, 9), 5), nullptr);
  EXPECT_EQ(controller.FindTileAt(nullptr, 5), nullptr);
  EXPECT_TRUE(controller.HasTileAt(10, 10, 0));
  EXPECT_FALSE(controller.HasTileAt(10, 10, 1));
}

TEST_F(LiveBoardTest, HighestTileIsTheLaterOnATie) {
  EXPECT_EQ(controller.GetHighestTile(), nullptr);
  Build({Rec(0, 0, 0), Rec(0, 0, 1), Rec(0, 0, 2), Rec(4, 4, 0), Rec(4, 4, 1), Rec(4, 4, 2)});
  EXPECT_EQ(controller.GetHighestTile(), At(4, 4, 2));
}

TEST_F(LiveBoardTest, EmptyPlaceNearACell) {
  std::vector<TileData> records;
  for (int x = 10; x < 16; x += 2)
    for (int y = 0; y < 18; y += 2) records.push_back(Rec(x, y, 0));
  Build(records);
  // Columns 10 to 15 are full, so a two-wide tile wanted at 14 fits no nearer than column 8, and
  // the row is kept.
  EXPECT_EQ(controller.GetEmptyPosNear(14, 5), (GridPos3{8, 5, 0}));
  EXPECT_EQ(controller.GetEmptyPosNear(2, 5), (GridPos3{2, 5, 0}));
  EXPECT_EQ(controller.GetEmptyPosNear(3, 17), (GridPos3{3, 16, 0}));  // the row above does not exist

  controller.Clear(true);
  records.clear();
  for (int x = 0; x < 16; x += 2)
    for (int y = 0; y < 18; y += 2) records.push_back(Rec(x, y, 0));
  Build(records);
  // With layer 0 completely filled the answer is 0,0,0 even though a tile stands there, so a
  // caller cannot read that result as proof of a free cell.
  EXPECT_EQ(controller.GetEmptyPosNear(7, 7), (GridPos3{0, 0, 0}));
}

TEST_F(LiveBoardTest, FreeTileTintFollowsTheHelp) {
  FakeViews views{pool};
  BuildMap({Rec(0, 0, 0), Rec(2, 0, 0), Rec(4, 0, 0)}, PlayMode::Classic, Direction::Left, true);
  Tile* middle = At(2, 0);
  // The return value is true both when the help goes on and when it goes off; the new state has to
  // be read from CanSeeFreeTile. The middle tile is the blocked one, having a neighbour on its
  // left and on its right.
  EXPECT_TRUE(controller.ToggleFreeTile());
  EXPECT_TRUE(controller.CanSeeFreeTile);
  EXPECT_EQ(FakeViews::Of(middle).calls.back(), "Tint:blocked");
  EXPECT_EQ(FakeViews::Of(At(0, 0)).calls.back(), "Tint:normal");
  EXPECT_TRUE(controller.ToggleFreeTile());
  EXPECT_FALSE(controller.CanSeeFreeTile);
  EXPECT_EQ(FakeViews::Of(middle).calls.back(), "Tint:normal");

  FakeViews::Of(middle).calls.clear();
  controller.UpdateSkin(3);  // help off: faces redrawn, no tint
  EXPECT_EQ(FakeViews::Of(middle).calls, (std::vector<std::string>{"Refresh"}));
  controller.ToggleFreeTile();
  FakeViews::Of(middle).calls.clear();
  controller.UpdateSkin(3);
  // The order matters here: the tint is applied after the face has been redrawn.
  EXPECT_EQ(FakeViews::Of(middle).calls, (std::vector<std::string>{"Refresh", "Tint:blocked"}));

  controller.ToggleTiles(false);
  EXPECT_EQ(FakeViews::Of(middle).calls.back(), "Pause:noface");
  controller.DebugLog();
  EXPECT_EQ(FakeViews::Of(middle).name, middle->Log());
}

TEST_F(LiveBoardTest, RecordsThatDoNotFitAreRefused) {
  // The board is 16 by 18 cells with layers 0 to 5. A two-wide tile at x 15 would need column 16,
  // and a two-high tile at y 17 would need row 18. The last two records fail on their size, 1x1
  // and 8x2.
  const TileData bad[] = {Rec(15, 0, 0),
                          Rec(0, 17, 0),
                          Rec(-1, 0, 0),
                          Rec(0, 0, 6),
                          Rec(0, 0, -1),
                          TileData(0, 0, 1, 1, 0, 0, O::None, B::None, P::None, true, 0),
                          TileData(0, 0, 8, 2, 0, 0, O::None, B::None, P::None, true, 0)};
  for (const TileData& record : bad) {
    EXPECT_THROW(controller.Init(&record, 1), std::invalid_argument) << record.Log();
    // A refused record leaves no tile behind, so the next Init starts from an empty board.
    EXPECT_EQ(controller.GetTiles().Count(), 0);
  }
  const TileData topFence = FenceRec(0, 0, 5);  // spans layers 5 and 6: fits the nodes
  controller.Init(&topFence, 1);
  EXPECT_EQ(controller.GetTiles().Count(), 1);
  controller.Clear(true);

  MapData few;
  few.tiles = {Rec(0, 0, 0), Rec(4, 0, 0)};
  controller.Init(few, 10, false, false);  // capped at the records held
  EXPECT_EQ(controller.GetTiles().Count(), 2);
}

TEST_F(LiveBoardTest, ClearReturnsEveryTileToThePool) {
  // Undo support is switched on first so that the entry added below is kept, giving Clear a
  // history to empty as well as tiles to return.
  controller.isSupportUndo = true;
  Build({Rec(0, 0, 0), Rec(4, 0, 0), Rec(0, 0, 1)});
  controller.AddUndoData(At(0, 0), nullptr);
  ASSERT_EQ(controller.RemoveTiles.size(), 1u);
  controller.Clear(true);
  EXPECT_EQ(controller.GetTiles().Count(), 0);
  EXPECT_EQ(pool.GetTiles().size(), 3u);
  EXPECT_TRUE(controller.RemoveTiles.empty());
  // The area spans the whole of layer 0, so a single node still held by a tile would fail this.
  EXPECT_TRUE(board.IsAvailableAt(0, 0, 0, 16, 18));
}

TEST_F(LiveBoardTest, EditorAddsAndDeletesTiles) {
  Tile* fence = controller.AddFence(4, 4, 0, 4, 4);
  EXPECT_EQ(fence->objectiveType, O::FenceTile);
  // A fence is two layers thick, which is why one at layer 5 reaches layer 6.
  EXPECT_EQ(fence->layer, 2);
  EXPECT_EQ(controller.fence, nullptr);  // the generator's fence is not the board's
  Tile* tile = controller.AddTile(0, 0, 0, 2, 2, 3, O::None, B::None, P::None, true, 0);
  EXPECT_FALSE(board.IsAvailableAt(0, 0, 0, 2, 2));
  controller.RemoveTile(tile);
  EXPECT_TRUE(board.IsAvailableAt(0, 0, 0, 2, 2));
  EXPECT_EQ(controller.GetTiles().Count(), 1);
  // The pointer can still be read after RemoveTile because the tile went back to the pool, with
  // its link to the nodes cut.
  EXPECT_EQ(tile->nodes[0], nullptr);
  EXPECT_EQ(pool.GetTiles().back(), tile);
}

}  // namespace
}  // namespace TestSupport
