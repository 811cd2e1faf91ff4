/*
 * Checks the rules that decide whether a tile can be played: what blocks it, what it matches,
 * which cells surround it and what its view gets to hear. The board tests lay a few tiles with
 * Build or BuildMap, fetch them back by cell with At, and clear the controller before laying
 * another board in the same test. The matching and fact tests need no board: they set up loose
 * tiles through Refresh. The kind counts in TileUtils are static and shared by the whole test
 * program, so a test that changes them must put them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "board/BoardTestSupport.h"
#include "board/TileUtils.h"

namespace TestSupport {
namespace {

// Adds nothing to BoardTest; it only gives these tests a suite name of their own.
class FreeRuleTest : public BoardTest {};

// Callers that would read or write outside the board stop at once in the checked builds.
TEST(BoardPreconditions, BrokenCallersStopInsteadOfCorruptingTheBoard) {
#ifdef NDEBUG
  GTEST_SKIP() << "LUMORA_ASSERT is compiled out in this build";
#else
  // The threadsafe style starts the test program afresh for each death check instead of going on
  // from a bare fork, so threads in the parent cannot upset the child.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Tile loose;  // never connected: no node slots
  loose.width = loose.height = 2;
  // The statement runs in a child process, so the parent's tile is unchanged and can be used again
  // below. The second argument is a pattern matched against the child's error output.
  EXPECT_DEATH(loose.CheckBlock(), "Assertion failed: .*connected to the board");
  Node node(0, 0, 0, 2);
  // MaxLayers is a count, so as an index it is the first one out of range.
  EXPECT_DEATH(node.SetOccupied(Node::MaxLayers, &loose), "Assertion failed: .*no such layer");
  EXPECT_DEATH(loose.AddNode(&node, 16), "Assertion failed: .*at most 16 cells");
#endif
}

// A 2 x 2 tile at (4, 2) holds columns 4 to 5 and rows 2 to 3. A plain tile is blocked by any
// cover, or by neighbours on both its left and right. A neighbour needs to share just one row: the
// one at (6, 3) holds rows 3 to 4 and touches row 3, while the one at (6, 4) starts at row 4 and
// misses. Likewise (3, 0) reaches under column 4 and so shuts the bottom of the upgraded wrap.
TEST_F(FreeRuleTest, SidesAndCover) {
  // The tile under test is always at (4, 2) on layer 0.
  struct Case {
    const char* name;
    BlockerType blocker;
    // Laid after the tile under test, which is the first record of each board.
    std::vector<TileData> others;
    bool blocked;
  } cases[] = {
      {"left neighbour only", BlockerType::None, {Rec(2, 2, 0)}, false},
      {"half-offset right neighbour closes the second side", BlockerType::None, {Rec(2, 2, 0), Rec(6, 3, 0)}, true},
      {"right neighbour one row too high", BlockerType::None, {Rec(2, 2, 0), Rec(6, 4, 0)}, false},
      {"one covered cell", BlockerType::None, {Rec(5, 3, 1)}, true},
      {"top and bottom do not block a plain tile", BlockerType::None, {Rec(4, 4, 0), Rec(4, 0, 0)}, false},
      {"normal wrap needs both long sides", BlockerType::NormalWrap, {Rec(2, 2, 0)}, true},
      {"normal wrap ignores top", BlockerType::NormalWrap, {Rec(4, 4, 0)}, false},
      {"upgraded wrap needs the top too", BlockerType::UpgradedWrap, {Rec(4, 4, 0)}, true},
      {"upgraded wrap needs the bottom too", BlockerType::UpgradedWrap, {Rec(3, 0, 0)}, true},
      {"hidden is a plain side rule", BlockerType::Hidden, {Rec(2, 2, 0)}, false},
      {"a neighbour on another layer does not block",
       BlockerType::None,
       {Rec(2, 2, 1), Rec(6, 2, 1), Rec(8, 8, 0)},
       false},
  };
  for (const Case& c : cases) {
    std::vector<TileData> records{Rec(4, 2, 0, 0, ObjectiveType::None, c.blocker)};
    records.insert(records.end(), c.others.begin(), c.others.end());
    Build(records);
    EXPECT_EQ(At(4, 2)->IsBlock(), c.blocked) << c.name;
    // The next case lays a tile on the same cells, so the board has to be empty again.
    controller.Clear(true);
  }
}

TEST_F(FreeRuleTest, BigTilesUseAllFourCellsOfASide) {
  // The big tile holds columns 4 to 7 and rows 4 to 7. The left neighbour holds rows 7 to 8 and
  // meets it at row 7; the right one holds rows 3 to 4 and meets it at row 4.
  Build({Rec(4, 4, 0, 0, ObjectiveType::None, BlockerType::None, PowerupType::None, 4), Rec(2, 7, 0), Rec(8, 3, 0)});
  Tile* big = At(4, 4);
  EXPECT_TRUE(big->IsBlockLeft());   // touches its row 3 only
  EXPECT_TRUE(big->IsBlockRight());  // touches its row 0 only
  EXPECT_TRUE(big->IsBlock());
  // The left neighbour also reaches row 8, just above the big tile, but in columns 2 to 3, which
  // are not over it.
  EXPECT_FALSE(big->IsBlockTop());
  controller.Clear(true);

  // A whole tile always covers two rows, so each single row of a side is tried by marking one
  // neighbour cell as held by a tile laid elsewhere.
  Build({Rec(4, 4, 0, 0, ObjectiveType::None, BlockerType::None, PowerupType::None, 4), Rec(12, 12, 0)});
  // Fetched again because the earlier pointer belongs to the board that was cleared.
  big = At(4, 4);
  Tile* elsewhere = At(12, 12);
  struct Side {
    const char* name;
    // The column just outside the tile: 4 - 1 = 3 on the left, 4 + 4 = 8 on the right.
    int x;
    bool (Tile::*blocked)() const;
    bool (Tile::*other)() const;
  } sides[] = {{"left", 3, &Tile::IsBlockLeft, &Tile::IsBlockRight},
               {"right", 8, &Tile::IsBlockRight, &Tile::IsBlockLeft}};
  for (const Side& side : sides) {
    for (int row = 0; row < 4; ++row) {
      Node* cell = board.FindNodeAt(side.x, 4 + row);
      // Marks the cell directly, without the controller, so a single row is held. It must be
      // released before the next row, or a side that misses that row would still look blocked
      // because of this one.
      cell->SetOccupied(0, elsewhere);
      EXPECT_TRUE((big->*side.blocked)()) << side.name << " side, row " << row;
      EXPECT_FALSE((big->*side.other)()) << side.name << " side, row " << row;
      cell->SetOccupied(0, nullptr);
    }
    // With all four cells released the side must read open again, which shows that the hits above
    // came from the marked cells.
    EXPECT_FALSE((big->*side.blocked)()) << side.name << " side, no neighbour";
  }
  controller.Clear(true);
  Build({Rec(4, 4, 0, 0, ObjectiveType::None, BlockerType::None, PowerupType::None, 4), Rec(7, 8, 1)});
  EXPECT_FALSE(At(4, 4)->IsBlockAbove());  // the tile above starts just past the top row
  controller.Clear(true);
  Build({Rec(4, 4, 0, 0, ObjectiveType::None, BlockerType::None, PowerupType::None, 4), Rec(7, 7, 1)});
  EXPECT_TRUE(At(4, 4)->IsBlockAbove());  // a single covered corner cell
}

// A fence laid at layer 0 takes up layers 0 and 1. It therefore blocks sideways on layer 1 as
// well, and the first layer that can cover it is 2.
TEST_F(FreeRuleTest, FenceSpansTwoLayers) {
  // The tile at (10, 4) closes the right side of the one at (8, 4), so with the fence on its left
  // that tile is blocked on both sides.
  Build({FenceRec(4, 4, 0), Rec(8, 4, 1), Rec(10, 4, 1)});
  Tile* fence = At(4, 4);
  EXPECT_EQ(fence->layer, 2);
  EXPECT_TRUE(At(8, 4, 1)->IsBlockLeft());  // the fence's upper half is beside it
  EXPECT_TRUE(At(8, 4, 1)->IsBlock());
  EXPECT_FALSE(fence->IsBlockAbove());  // layer 1 beside it is no cover
  controller.Clear(true);
  Build({FenceRec(4, 4, 0), Rec(4, 4, 2)});
  EXPECT_TRUE(At(4, 4)->IsBlockAbove());
}

// The order of the cells is part of what is checked, not just which cells are returned. With
// blockOnly the cells below and above drop out, and the left and right ones keep their relative
// order.
TEST_F(FreeRuleTest, RelatedNodesOrder) {
  auto cells = [](const Tile* tile, bool blockOnly) {
    // Sixteen is the most a tile can need: a 4 x 4 tile has four cells along each of its four
    // sides, and diagonal corners are not included.
    Node* out[16];
    const int n = tile->GetRelatedNodes(out, blockOnly);
    std::vector<std::pair<int, int>> result;
    for (int i = 0; i < n; ++i) result.emplace_back(out[i]->gridX, out[i]->gridY);
    return result;
  };
  using Cells = std::vector<std::pair<int, int>>;
  Build({Rec(4, 4, 0), Rec(10, 4, 0, 0, ObjectiveType::None, BlockerType::None, PowerupType::None, 4), Rec(0, 0, 0)});
  EXPECT_EQ(cells(At(4, 4), false), (Cells{{3, 4}, {4, 3}, {5, 3}, {6, 4}, {3, 5}, {4, 6}, {5, 6}, {6, 5}}));
  EXPECT_EQ(cells(At(4, 4), true), (Cells{{3, 4}, {6, 4}, {3, 5}, {6, 5}}));
  EXPECT_EQ(cells(At(10, 4), false), (Cells{{9, 4},
                                            {10, 3},
                                            {11, 3},
                                            {12, 3},
                                            {13, 3},
                                            {14, 4},
                                            {14, 5},
                                            {14, 6},
                                            {9, 7},
                                            {10, 8},
                                            {9, 5},
                                            {9, 6},
                                            {13, 8},
                                            {14, 7},
                                            {11, 8},
                                            {12, 8}}));
  EXPECT_EQ(cells(At(10, 4), true), (Cells{{9, 4}, {14, 4}, {14, 5}, {14, 6}, {9, 7}, {9, 5}, {9, 6}, {14, 7}}));
  EXPECT_EQ(cells(At(0, 0), false), (Cells{{2, 0}, {0, 2}, {1, 2}, {2, 1}}));  // cells off the board are skipped
}

// An upgraded wrap opens one side at a time. The flags of the open sides add up while it stays
// shut, and it gives way once all four are open.
TEST_F(FreeRuleTest, UpgradedWrapOpensSideBySide) {
  // The fake views matter here: the next test shows a wrap without a view opening with its flags
  // left at 0.
  FakeViews views{pool};
  // Open on three sides, the top held by a tile that is then removed.
  BuildMap({Rec(4, 2, 0, 0, ObjectiveType::None, BlockerType::UpgradedWrap), Rec(4, 4, 0), Rec(2, 2, 0)},
           PlayMode::Classic, Direction::Left, true);
  Tile* wrap = At(4, 2);
  EXPECT_TRUE(wrap->IsBlock());
  // The removal itself makes the neighbouring wrap look at its sides again; the test makes no
  // separate unwrap call.
  controller.Remove(At(2, 2), nullptr, true);  // opens the left side; the top stays shut
  EXPECT_TRUE(wrap->IsBlock());
  EXPECT_EQ(wrap->unblockFlag, BlockLeft + BlockRight + BlockBottom);
  EXPECT_EQ(wrap->blockerType, BlockerType::UpgradedWrap);
  EXPECT_TRUE(FakeViews::Of(wrap).Called("Unwrap:Bottom"));
  EXPECT_FALSE(FakeViews::Of(wrap).Called("Unwrap:Top"));
  controller.Remove(At(4, 4), nullptr, true);
  EXPECT_FALSE(wrap->IsBlock());
  EXPECT_EQ(wrap->blockerType, BlockerType::None);
  // The top has joined the three sides flagged before, which makes the full set of four.
  EXPECT_EQ(wrap->unblockFlag, 15);
}

// Without a view the blocker is dropped as soon as the sides allow it, and unblockFlag stays 0.
// Trial games therefore cannot read the open sides from that field.
TEST_F(FreeRuleTest, ViewlessWrapOpensWithoutFlags) {
  Build({Rec(4, 2, 0, 0, ObjectiveType::None, BlockerType::NormalWrap), Rec(2, 2, 0)});
  Tile* wrap = At(4, 2);
  EXPECT_TRUE(wrap->IsBlock());
  controller.Remove(At(2, 2), nullptr, true);
  EXPECT_FALSE(wrap->IsBlock());
  EXPECT_EQ(wrap->blockerType, BlockerType::None);
  EXPECT_EQ(wrap->unblockFlag, 0);
}

// The wrap's four sides are free, but the tile on layer 1 lies over it. Cover comes first: no side
// is flagged and the wrap stays.
TEST_F(FreeRuleTest, CoveredWrapChangesNothing) {
  FakeViews views{pool};
  BuildMap({Rec(4, 2, 0, 0, ObjectiveType::None, BlockerType::NormalWrap), Rec(4, 2, 1)}, PlayMode::Classic,
           Direction::Left, true);
  Tile* wrap = At(4, 2);
  EXPECT_TRUE(wrap->CheckBlockAndUnwrap());
  EXPECT_EQ(wrap->unblockFlag, 0);
  EXPECT_EQ(wrap->blockerType, BlockerType::NormalWrap);
  // A tile without a wrap is only checked.
  controller.Clear(true);
  Build({Rec(8, 8, 0, 0, ObjectiveType::None, BlockerType::Hidden)});
  // The result tells whether the tile is still blocked, so a free tile gives false. The Hidden
  // blocker stays, since this call opens wraps only.
  EXPECT_FALSE(At(8, 8)->CheckBlockAndUnwrap());
  EXPECT_EQ(At(8, 8)->blockerType, BlockerType::Hidden);
}

// Two tiles given by kind, objective and blocker, with the answer expected whichever of them is
// asked.
struct MatchCase {
  const char* name;
  int type1;
  ObjectiveType objective1;
  BlockerType blocker1;
  int type2;
  ObjectiveType objective2;
  BlockerType blocker2;
  bool match;
};

// The group rows rely on the default counts of 34 single kinds and two groups of 4: kinds 34 to 37
// form group 1 and 38 to 41 group 2. Any two kinds of one group match, while single kinds match
// only themselves.
TEST(Matching, Rules) {
  using O = ObjectiveType;
  using B = BlockerType;
  const MatchCase cases[] = {
      {"same kind", 7, O::None, B::None, 7, O::None, B::None, true},
      {"other kind", 7, O::None, B::None, 8, O::None, B::None, false},
      {"frozen pair whatever the kinds", 3, O::None, B::Frozen, 12, O::None, B::Frozen, true},
      {"frozen and plain of one kind", 3, O::None, B::Frozen, 3, O::None, B::None, false},
      {"chameleon matches its kind", 5, O::CharmeleonTile, B::None, 5, O::None, B::None, true},
      {"chameleon of another kind", 5, O::CharmeleonTile, B::None, 6, O::None, B::None, false},
      {"rabbits whatever the kinds", 1, O::RabbitTile, B::None, 20, O::RabbitTile, B::None, true},
      {"rabbit and elephant", 1, O::RabbitTile, B::None, 1, O::ElephantTile, B::None, false},
      {"pandas never", 1, O::PandaTile, B::None, 1, O::PandaTile, B::None, false},
      {"ostriches never", 1, O::OstrichTile, B::None, 1, O::OstrichTile, B::None, false},
      {"rabbit and plain", 1, O::RabbitTile, B::None, 1, O::None, B::None, false},
      {"hidden tiles match by kind", 4, O::None, B::Hidden, 4, O::None, B::Flip, true},
      {"group 1", 34, O::None, B::None, 37, O::None, B::None, true},
      {"group 2", 38, O::None, B::None, 41, O::None, B::None, true},
      {"group 1 and group 2", 37, O::None, B::None, 38, O::None, B::None, false},
  };
  for (const MatchCase& c : cases) {
    Tile a, b;
    a.Refresh(0, 0, 0, 2, 2, c.type1, c.objective1, c.blocker1, PowerupType::None, false, true, 0);
    b.Refresh(4, 0, 0, 2, 2, c.type2, c.objective2, c.blocker2, PowerupType::None, false, true, 0);
    EXPECT_EQ(a.CanMatchWith(b), c.match) << c.name;
    // Matching has to be symmetric, so each row is tried both ways round.
    EXPECT_EQ(b.CanMatchWith(a), c.match) << c.name;
  }
}

TEST(Matching, FaceDownAndPowerupsNeverMatch) {
  Tile a, b;
  a.Refresh(0, 0, 0, 2, 2, 7, ObjectiveType::None, BlockerType::Flip, PowerupType::None, false, false, 0);
  b.Refresh(4, 0, 0, 2, 2, 7, ObjectiveType::None, BlockerType::None, PowerupType::None, false, true, 0);
  EXPECT_FALSE(a.CanMatchWith(b));
  // The argument does not choose the face. Here Flip(false) turns a face-down tile up; in the view
  // test below the same call turns a face-up tile down.
  a.Flip(false);
  EXPECT_TRUE(a.CanMatchWith(b));
  b.ConvertTo(PowerupType::Time);
  EXPECT_FALSE(a.CanMatchWith(b));
  EXPECT_FALSE(b.CanMatchWith(a));
}

TEST(Matching, KindGroups) {
  // Saved because the counts are static and the rules test above depends on them.
  const int singles = TileUtils::MaxSingleIndex, g1 = TileUtils::MaxGroup1Index, g2 = TileUtils::MaxGroup2Index,
            objectives = TileUtils::MaxObjectiveIndex;
  // Kinds 0 to 29 are now single, 30 to 33 are group 1 and 34 to 37 group 2. Hence 29 and 30 do
  // not match, nor do 33 and 34, and 38 lies past the last normal kind, so it does not even match
  // itself.
  TileUtils::SetKindCounts(30, 4, 4, 9);
  struct {
    int a, b;
    bool match;
  } cases[] = {{7, 7, true},    {7, 8, false},   {30, 33, true},  {34, 37, true},
               {33, 34, false}, {29, 30, false}, {38, 38, false}, {37, 34, true}};
  for (const auto& c : cases) EXPECT_EQ(TileUtils::CheckNormalMatch(c.a, c.b), c.match) << c.a << " " << c.b;
  EXPECT_EQ(TileUtils::MaxNormalTile(), 38);
  // Objective pictures follow the 30 + 4 + 4 = 38 normal ones, so the nine of them take keys 38 to
  // 46. A chameleon or a fence keeps the key of its kind, here 12.
  EXPECT_EQ(TileUtils::GetSpriteKey(12, ObjectiveType::PandaTile), 38);
  EXPECT_EQ(TileUtils::GetSpriteKey(12, ObjectiveType::BeaverTile), 46);
  EXPECT_EQ(TileUtils::GetSpriteKey(12, ObjectiveType::CharmeleonTile), 12);
  EXPECT_EQ(TileUtils::GetSpriteKey(12, ObjectiveType::None), 12);
  EXPECT_EQ(TileUtils::GetSpriteKey(12, ObjectiveType::FenceTile), 12);
  EXPECT_THROW(TileUtils::SetKindCounts(-1, 4, 4, 9), std::invalid_argument);
  // A refused call must leave the old counts as they were.
  EXPECT_EQ(TileUtils::MaxSingleIndex, 30);
  // The checks above are EXPECTs, which carry on after a failure, so this line is reached even
  // when one of them fails.
  TileUtils::SetKindCounts(singles, g1, g2, objectives);
}

// A type builds from the base exactly when it is specified or self-destructive, and no type
// belongs to more than one of base, mid and top. A fence and a value outside the enum belong to no
// group.
TEST(Matching, ObjectiveGroups) {
  using O = ObjectiveType;
  struct {
    O type;
    bool specified, selfDestructive, base, mid, top;
  } cases[] = {
      {O::None, false, false, false, false, false},          {O::PandaTile, false, true, true, false, false},
      {O::RabbitTile, true, false, true, false, false},      {O::MonkeyTile, false, true, true, false, false},
      {O::CharmeleonTile, false, false, false, false, true}, {O::LionTile, false, true, true, false, false},
      {O::OstrichTile, false, false, false, true, false},    {O::ElephantTile, true, false, true, false, false},
      {O::PenguinTile, false, true, true, false, false},     {O::BeaverTile, true, false, true, false, false},
      {O::FenceTile, false, false, false, false, false},     {static_cast<O>(42), false, false, false, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TileUtils::IsSpecifiedType(c.type), c.specified) << ToString(c.type);
    EXPECT_EQ(TileUtils::IsSelfDestructiveType(c.type), c.selfDestructive) << ToString(c.type);
    EXPECT_EQ(TileUtils::IsBuildingFromBaseType(c.type), c.base) << ToString(c.type);
    EXPECT_EQ(TileUtils::IsBuildingFromMidType(c.type), c.mid) << ToString(c.type);
    EXPECT_EQ(TileUtils::IsBuildingFromTopType(c.type), c.top) << ToString(c.type);
  }
}

TEST(TileFacts, LogSortingAndHitTest) {
  Tile tile;
  tile.Refresh(4, 2, 0, 2, 2, 9, ObjectiveType::None, BlockerType::Frozen, PowerupType::None, false, true, 0);
  // Ids are handed out as tiles are made, so a fixed one is set to keep the logged text
  // predictable.
  tile.id = 17;
  EXPECT_EQ(tile.Log(), "17|4-2-0|2-2|False|None-Frozen-None");
  // This shorter Refresh keeps the id, position and size. A blocker value without a name is logged
  // as its number.
  tile.Refresh(9, ObjectiveType::OstrichTile, static_cast<BlockerType>(12), PowerupType::Lightning);
  EXPECT_EQ(tile.Log(), "17|4-2-0|2-2|False|OstrichTile-12-Lightning");

  tile.UpdateGrid(3, 5, 0);
  // At (3, 5) on layer 0 the seeds give x, y and x + y, each followed by its negative; the last
  // two seeds give 0.
  const int expected[] = {3, -3, 5, -5, 8, -8, 0, 0};
  for (int seed = 0; seed < 8; ++seed) EXPECT_EQ(tile.GetSortingValue(seed), expected[seed]) << seed;

  // The picture of a 2 x 2 tile on layer 1 at (3, 5): centre (4.7 - 0.3, 10 + 0.45).
  tile.Refresh(3, 5, 1, 2, 2, 9, ObjectiveType::None, BlockerType::None, PowerupType::None, false, true, 0);
  const float cx = Utils::GetTilePosX(3, 2) + 2 * Config::TileLayerOffsetX;
  const float cy = Utils::GetTilePosY(5, 2) + 2 * Config::TileLayerOffsetY;
  // The touch area reaches 1.4 to each side and 1.9 up and down from the centre. Its corners still
  // count as inside, while 0.01 further out does not.
  EXPECT_TRUE(tile.Contains(cx - 1.4f, cy + 1.9f));
  EXPECT_TRUE(tile.Contains(cx + 1.4f, cy - 1.9f));
  EXPECT_FALSE(tile.Contains(cx + 1.41f, cy));
  EXPECT_FALSE(tile.Contains(cx, cy - 1.91f));
}

TEST(TileFacts, IdsAreUniqueAcrossThreads) {
  // Sized before the threads start, so no write can move the storage.
  std::vector<int> ids(2000);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&ids, t] {
      // Each thread fills its own 500 places (thread 2 writes 1000 to 1499), so no two threads
      // touch the same element. The tiles die at once, which also shows that an id is not handed
      // out again.
      for (int i = 0; i < 500; ++i) ids[t * 500 + i] = Tile().id;
    });
  for (auto& thread : threads) thread.join();
  std::sort(ids.begin(), ids.end());
  // Sorting puts equal ids next to each other, so finding no equal neighbours means there are no
  // duplicates.
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

TEST(TileView, RequestsReachTheViewOnlyWhenItDrivesIt) {
  FakeView view;
  Tile tile(&view);
  tile.Refresh(2, 2, 1, 2, 2, 5, ObjectiveType::None, BlockerType::Flip, PowerupType::None, true, true, 0);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"Active:1", "Scale", "Position", "Setup", "Refresh"}));
  // The tile is on layer 1, yet its x carries no layer offset; the hit test above adds that on
  // top.
  EXPECT_FLOAT_EQ(tile.Pos().x, Utils::GetTilePosX(2, 2));

  view.calls.clear();
  tile.Flip(true);
  tile.TogglePause(true);
  tile.Select();
  tile.SetupForMatching();
  // Four calls give five requests, because SetupForMatching also deselects the tile.
  EXPECT_EQ(view.calls,
            (std::vector<std::string>{"Flip:down", "Pause:noface", "Select", "SetupForMatching", "Deselect"}));
  EXPECT_EQ(tile.blockerType, BlockerType::None);

  // A view-less trial use: the rules still run, the view hears nothing of them.
  tile.Refresh(2, 2, 0, 2, 2, 5, ObjectiveType::None, BlockerType::Flip, PowerupType::None, false, true, 0);
  // Cleared after Refresh, so that just the three calls below are judged.
  view.calls.clear();
  tile.Flip(false);
  tile.Show();
  tile.Hide();
  // The flip still changed the tile's own state, although the view was not told.
  EXPECT_FALSE(tile.IsUp());
  EXPECT_TRUE(view.calls.empty());

  tile.DebugLog();
  // The log text reaches the attached view even while the tile is not driving it.
  EXPECT_EQ(view.name, tile.Log());
  tile.Destroy();
  EXPECT_TRUE(view.destroyed);
  // The tile lets go of its view but remains usable itself.
  EXPECT_EQ(tile.view, nullptr);
  tile.Select();  // no view left: nothing happens
}

}  // namespace
}  // namespace TestSupport
