/*
 * Checks that the tile controller can take a removal back. Each test builds a small board with
 * BuildMap, removes tiles through the controller and then calls Undo, which returns the restored
 * tiles in a vector. RemoveTiles holds the history that Remove fills and Undo uses up, so a build
 * must have recording on before the removal it wants back.
 */
#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "base/Extensions.h"

namespace Lumora::Test {
namespace {

using O = ObjectiveType;
using B = BlockerType;
using P = PowerupType;

class UndoTest : public BoardTest {};

TEST_F(UndoTest, EmptyHistoryOrNoRecording) {
  // Starts with one entry, so the empty result below proves that a failed Undo clears the caller's
  // vector.
  std::vector<Tile*> undone{nullptr};
  EXPECT_FALSE(controller.Undo(undone));
  EXPECT_TRUE(undone.empty());

  // The last flag is false here and true in the tests below, where removals are recorded. The
  // direct AddUndoData call must leave the history empty too.
  BuildMap({Rec(0, 0, 0, 1), Rec(4, 0, 0, 1)}, PlayMode::Classic, Direction::Left, false, false);
  controller.Remove(At(0, 0), At(4, 0), true);
  controller.AddUndoData(At(0, 0), nullptr);
  EXPECT_TRUE(controller.RemoveTiles.empty());
  EXPECT_FALSE(controller.Undo(undone));
}

TEST_F(UndoTest, UndoRebuildsThePairAtTheEnd) {
  BuildMap({Rec(0, 0, 0, 1, O::None, B::Flip), Rec(2, 0, 0, 6), Rec(4, 0, 0, 9, O::None, B::Hidden), Rec(8, 0, 0, 6),
            Rec(12, 0, 0, 4, O::None, B::None, P::Move)},
           PlayMode::Classic, Direction::Left, false, true);
  Tile* first = At(0, 0);
  ASSERT_FALSE(first->IsUp());  // a free flip tile turned at Init
  ASSERT_TRUE(At(2, 0)->IsBlock());
  // Values copied before the removal; Undo hands back tiles that are compared by value, not by
  // pointer.
  const TileData before1(*first), before2(*At(4, 0));
  controller.Remove(first, At(4, 0), true);
  ASSERT_FALSE(At(2, 0)->IsBlock());

  std::vector<Tile*> undone;
  ASSERT_TRUE(controller.Undo(undone));
  ASSERT_EQ(undone.size(), 2u);
  const auto& tiles = controller.GetTiles();
  ASSERT_EQ(tiles.Count(), 5);
  // Three tiles stay after the removal at indexes 0 to 2, so the restored pair is appended at 3
  // and 4.
  EXPECT_EQ(tiles[3], undone[0]);
  EXPECT_EQ(tiles[4], undone[1]);
  const TileData after1(*undone[0]), after2(*undone[1]);
  for (auto [before, after] : {std::pair{before1, after1}, std::pair{before2, after2}}) {
    EXPECT_TRUE(before.IsEqual(after)) << before.Log() << " / " << after.Log();
    EXPECT_EQ(before.type, after.type);
    EXPECT_EQ(before.isUp, after.isUp);
  }
  EXPECT_TRUE(At(2, 0)->IsBlock());  // boxed in again
  EXPECT_TRUE(controller.RemoveTiles.empty());
}

// Two rabbits and one panda make 3 objectives; removing the rabbits leaves 1 and undoing it gives
// 3 again.
TEST_F(UndoTest, ObjectivesComeBackWithTheirTiles) {
  BuildMap(
      {Rec(0, 0, 0, 0, O::RabbitTile), Rec(4, 0, 0, 5, O::RabbitTile), Rec(8, 0, 0, 0, O::PandaTile), Rec(10, 0, 0, 1)},
      PlayMode::Collect, Direction::Left, false, true);
  ASSERT_EQ(controller.objectiveTileNb, 3);
  controller.Remove(At(0, 0), At(4, 0), true);
  EXPECT_EQ(controller.objectiveTileNb, 1);
  std::vector<Tile*> undone;
  ASSERT_TRUE(controller.Undo(undone));
  EXPECT_EQ(controller.objectiveTileNb, 3);

  // A panda that left by itself is one entry of one tile.
  controller.Remove(At(8, 0), nullptr, true);
  ASSERT_EQ(controller.RemoveTiles.size(), 1u);
  EXPECT_EQ(controller.RemoveTiles.back().dataCount, 1);
  ASSERT_TRUE(controller.Undo(undone));
  // The vector still held the two rabbits, so a size of 1 shows that Undo replaces its content.
  ASSERT_EQ(undone.size(), 1u);
  EXPECT_EQ(undone[0]->objectiveType, O::PandaTile);
}

TEST_F(UndoTest, ShuffleMoveIsTakenBack) {
  // The board after a removal of (0, 6) and (12, 6), then a shuffle that moved the highest
  // tile from (4, 4, 1) to (8, 5, 0).
  BuildMap({Rec(0, 6, 0, 1), Rec(12, 6, 0, 1), Rec(4, 4, 0, 2), Rec(4, 4, 1, 3)}, PlayMode::Classic, Direction::Left,
           false, true);
  controller.Remove(At(0, 6), At(12, 6), true);
  Tile* highest = controller.GetHighestTile();
  ASSERT_EQ(highest, At(4, 4, 1));
  // Cloned and extended before Clear, because the controller is emptied next and highest points
  // into the old board.
  UndoStack history = Extensions::Clone(controller.RemoveTiles);
  history.back().AddReplace(*highest, {8, 5, 0});
  controller.Clear(true);
  BuildMap({Rec(4, 4, 0, 2), Rec(8, 5, 0, 3)}, PlayMode::Classic, Direction::Left, false, true);
  controller.SetupData(false, history);

  std::vector<Tile*> undone;
  ASSERT_TRUE(controller.Undo(undone));
  EXPECT_EQ(At(8, 5, 0), nullptr);
  Tile* back = At(4, 4, 1);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->type, 3);
  EXPECT_TRUE(board.IsAvailableAt(8, 5, 0, 2, 2));
  // A 2x2 tile at (4, 4) covers columns and rows 4 to 5, so node (5, 5) is its far corner.
  EXPECT_EQ(board.FindNodeAt(5, 5)->GetOccupied(1), back);
  EXPECT_TRUE(At(4, 4, 0)->IsBlock());  // covered again
  // Only the removed pair is reported, in the order given to Remove; the tile moved back is not.
  ASSERT_EQ(undone.size(), 2u);
  EXPECT_EQ(undone[0]->gridX, 0);
  EXPECT_EQ(undone[1]->gridX, 12);
}

}  // namespace
}  // namespace Lumora::Test
