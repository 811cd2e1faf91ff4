/*
 * Removes tiles from small boards laid by hand and checks what the controller reports about the
 * tiles around them. Most tests lay records, call Remove or RemoveFrozen and read the returned
 * info: tiles due to leave by themselves, hidden tiles now choosable, chameleon heirs and
 * suggested pairs. The report leaves follow-up moves to the caller, so a freed animal is marked
 * but stays until a second Remove takes it. Tests that lay boards in a loop clear each one before
 * the next, and those where an heir is drawn seed the shared generator first. The last tests cover
 * undo data, release to the pool and the observer.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "board/BoardTestSupport.h"

namespace TestSupport {
namespace {

using O = ObjectiveType;
using B = BlockerType;
using P = PowerupType;

class RemovalTest : public BoardTest {};

// A plain tile is two cells wide, so the panda on cells 2 and 3 is held by its neighbours at 0 and
// 4. Five tiles less the pair leaves three, and the panda's own removal leaves two.
TEST_F(RemovalTest, FreedPandaLeavesByItself) {
  BuildMap({Rec(0, 0, 0, 1), Rec(2, 0, 0, 0, O::PandaTile), Rec(4, 0, 0, 1), Rec(6, 0, 0, 2), Rec(10, 0, 0, 2)},
           PlayMode::Collect);
  Tile* panda = At(2, 0);
  ASSERT_TRUE(panda->IsBlock());
  AffectedTilesInfo info = controller.Remove(At(0, 0), At(4, 0), true);
  ASSERT_TRUE(info.HasSelfDestructive());
  EXPECT_EQ(info.selfDestructiveTiles, (std::vector<Tile*>{panda}));
  EXPECT_TRUE(panda->isMarkedForDestroy);
  EXPECT_EQ(controller.GetTiles().Count(), 3);  // still on the board until its own removal
  EXPECT_FALSE(info.HasCharmeleon());
  EXPECT_FALSE(info.HasHidden());
  EXPECT_FALSE(info.HasPowerupSuggested());

  controller.Remove(panda, nullptr, true);
  EXPECT_EQ(controller.objectiveTileNb, 0);
  EXPECT_EQ(controller.GetTiles().Count(), 2);
}

// Only the left neighbour is removed while the one at (4, 0) stays, so one open side is enough for
// an animal to leave. The rabbit stays although it is free, because it goes by being matched; the
// panda stays because its blocker holds it.
TEST_F(RemovalTest, SelfDestructCheckNeedsAFreeTileWithoutBlocker) {
  struct Case {
    const char* name;
    O objective;
    B blocker;
    bool leaves;
  } cases[] = {
      {"monkey", O::MonkeyTile, B::None, true},        {"lion", O::LionTile, B::None, true},
      {"penguin", O::PenguinTile, B::None, true},      {"hidden panda stays", O::PandaTile, B::Hidden, false},
      {"rabbit stays", O::RabbitTile, B::None, false}, {"ostrich without fence leaves", O::OstrichTile, B::None, true},
  };
  for (const Case& c : cases) {
    Build({Rec(0, 0, 0, 1), Rec(2, 0, 0, 0, c.objective, c.blocker), Rec(4, 0, 0, 1)});
    AffectedTilesInfo info = controller.Remove(At(0, 0), nullptr, true);
    EXPECT_EQ(info.HasSelfDestructive(), c.leaves) << c.name;
    controller.Clear(true);
  }
}

// The tile at (4, 0) loses its neighbour at (2, 0) as well, but the one on layer 1 still covers
// it. The expected order follows the arguments of Remove: first what the tile at (2, 0) uncovers,
// then what lay under (10, 0, 1).
TEST_F(RemovalTest, HiddenTilesThatBecomeChoosableAreReported) {
  // Hidden tiles beside and below the removed tiles; the one under a cover stays unreported.
  Build({Rec(0, 0, 0, 1, O::None, B::Hidden), Rec(2, 0, 0, 1), Rec(4, 0, 0, 1, O::None, B::Hidden), Rec(6, 0, 0, 1),
         Rec(4, 0, 1, 1), Rec(10, 0, 0, 1, O::None, B::Hidden), Rec(10, 0, 1, 1)});
  AffectedTilesInfo info = controller.Remove(At(2, 0), At(10, 0, 1), true);
  ASSERT_TRUE(info.HasHidden());
  EXPECT_EQ(info.hiddenTiles, (std::vector<Tile*>{At(0, 0), At(10, 0)}));
  EXPECT_EQ(At(0, 0)->blockerType, B::Hidden);  // the caller reveals them
}

// Types 3 and 12 differ and still match, since two frozen tiles pair by their blocker. A thaw
// takes no tile off the board, but it can free an animal to leave.
TEST_F(RemovalTest, FrozenPairs) {
  Build({Rec(0, 0, 0, 3, O::PandaTile, B::Frozen), Rec(6, 0, 0, 12, O::None, B::Frozen),
         Rec(10, 0, 0, 4, O::None, B::Frozen), Rec(14, 0, 0, 9, O::None, B::Frozen)});
  Tile* panda = At(0, 0);
  Tile* plain = At(6, 0);
  ASSERT_TRUE(controller.CanMatch(*panda, *plain));
  std::optional<AffectedTilesInfo> info = controller.RemoveFrozen(panda, plain);
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->selfDestructiveTiles, (std::vector<Tile*>{panda}));
  EXPECT_EQ(panda->blockerType, B::None);
  EXPECT_EQ(plain->blockerType, B::None);
  EXPECT_FALSE(plain->isMarkedForDestroy);
  EXPECT_EQ(controller.GetTiles().Count(), 4);  // both stay on the board

  // An empty result does not mean that the thaw failed: both blockers are cleared, and there is
  // simply nothing for the caller to follow up.
  EXPECT_FALSE(controller.RemoveFrozen(At(10, 0), At(14, 0)).has_value());
  EXPECT_EQ(At(10, 0)->blockerType, B::None);
}

// With the left neighbour gone a tile without a wrap would be free. The wrapped one records the
// opened side in unblockFlag and stays blocked, with its right neighbour still in place at (4, 0).
TEST_F(RemovalTest, NormalWrapOpensOneSide) {
  FakeViews views{pool};
  BuildMap({Rec(0, 0, 0, 1), Rec(2, 0, 0, 5, O::None, B::NormalWrap), Rec(4, 0, 0, 1), Rec(10, 0, 0, 1)},
           PlayMode::Classic, Direction::Left, true);
  Tile* wrap = At(2, 0);
  controller.Remove(At(0, 0), At(10, 0), true);
  EXPECT_EQ(wrap->unblockFlag, BlockLeft);
  EXPECT_EQ(wrap->blockerType, B::NormalWrap);
  EXPECT_TRUE(wrap->IsBlock());
  EXPECT_EQ(FakeViews::Of(wrap).Count("Unwrap:Left"), 1);
}

// Remove takes the chameleon although tiles stand on both its sides, so it does not ask whether a
// tile can be chosen. The hand-over is still listed, with a null next, and the objective count
// falls from 1 to 0 because nobody takes over the role.
TEST_F(RemovalTest, ChameleonWithoutAPlainNeighbour) {
  // On layer 1 beside it: a hidden tile and a covered plain tile; below it: a plain tile.
  BuildMap({Rec(0, 4, 1, 5, O::None, B::Hidden), Rec(4, 4, 1, 5), Rec(4, 4, 2, 1), Rec(2, 4, 0, 5),
            Rec(2, 4, 1, 5, O::CharmeleonTile), Rec(12, 0, 0, 5)},
           PlayMode::Collect);
  Tile* chameleon = At(2, 4, 1);
  ASSERT_EQ(controller.objectiveTileNb, 1);
  AffectedTilesInfo info = controller.Remove(chameleon, At(12, 0), true);
  ASSERT_EQ(info.charmeleonTiles.size(), 1u);
  EXPECT_EQ(info.charmeleonTiles[0].current, chameleon);
  EXPECT_EQ(info.charmeleonTiles[0].next, nullptr);
  EXPECT_EQ(controller.objectiveTileNb, 0);
}

// The chameleon covers rows 0 and 1 and the tile at (4, 1) rows 1 and 2: sharing a single row is
// enough to be an heir. The frozen neighbour at (2, 2) must not be chosen for any seed. The count
// stays at 1 because the role moves on instead of ending.
TEST_F(RemovalTest, ChameleonHandsOverToAPlainNeighbourOnItsLayer) {
  for (uint64_t seed = 0; seed < 16; ++seed) {
    Utils::Rand().Seed(seed);
    BuildMap({Rec(0, 0, 0, 5), Rec(2, 0, 0, 5, O::CharmeleonTile), Rec(4, 1, 0, 5), Rec(2, 2, 0, 7, O::None, B::Frozen),
              Rec(12, 0, 0, 5)},
             PlayMode::Collect);
    AffectedTilesInfo info = controller.Remove(At(2, 0), At(12, 0), true);
    ASSERT_EQ(info.charmeleonTiles.size(), 1u);
    Tile* next = info.charmeleonTiles[0].next;
    EXPECT_TRUE(next == At(0, 0) || next == At(4, 1)) << seed;
    EXPECT_EQ(controller.objectiveTileNb, 1);
    controller.Clear(true);
  }
}

// Both hand-overs are reported, one with the heir and one with null, so the objective count goes
// from 2 to 1. Were the tile given to both, the count of heirs would be 2 for a single remaining
// chameleon.
TEST_F(RemovalTest, TwoChameleonsNeverShareOneHeir) {
  // The plain tile between them is the only heir; the other neighbour of the second is frozen.
  for (uint64_t seed = 0; seed < 32; ++seed) {
    Utils::Rand().Seed(seed);
    BuildMap({Rec(0, 0, 0, 5, O::CharmeleonTile), Rec(2, 0, 0, 5), Rec(4, 0, 0, 5, O::CharmeleonTile),
              Rec(6, 0, 0, 5, O::None, B::Frozen)},
             PlayMode::Collect);
    AffectedTilesInfo info = controller.Remove(At(0, 0), At(4, 0), true);
    ASSERT_EQ(info.charmeleonTiles.size(), 2u);
    int heirs = 0;
    for (const CharmeleonInfo& handOver : info.charmeleonTiles) heirs += handOver.next != nullptr;
    EXPECT_EQ(heirs, 1) << seed;
    EXPECT_EQ(controller.objectiveTileNb, heirs) << seed;
    controller.Clear(true);
  }
}

TEST_F(RemovalTest, ChameleonChoiceIsRepeatableWithTheSeed) {
  // Returns the heir's cell and not its pointer: clearing the board gives the tile back to the
  // pool, which may hand it out again for another place on the next call.
  auto heirWithSeed = [this](uint64_t seed) {
    Utils::Rand().Seed(seed);
    BuildMap({Rec(0, 0, 0, 5), Rec(2, 0, 0, 5, O::CharmeleonTile), Rec(4, 0, 0, 5), Rec(2, 2, 0, 5), Rec(12, 0, 0, 5)},
             PlayMode::Collect);
    AffectedTilesInfo info = controller.Remove(At(2, 0), At(12, 0), true);
    Tile* next = info.charmeleonTiles.at(0).next;
    const GridPos cell{next->gridX, next->gridY};
    controller.Clear(true);
    return cell;
  };
  // Each seed is played twice and must pick the same cell. The candidates are (0, 0), (4, 0) and
  // (2, 2), so three distinct cells over the 24 seeds mean that none is left out; the partner at
  // (12, 0) does not touch the chameleon.
  std::set<std::pair<int, int>> seen;
  for (uint64_t seed = 0; seed < 24; ++seed) {
    const GridPos a = heirWithSeed(seed);
    EXPECT_EQ(a, heirWithSeed(seed));
    seen.insert({a.x, a.y});
  }
  EXPECT_EQ(seen.size(), 3u);  // every plain neighbour can inherit
}

// The fence covers cells 4 to 7 both ways. Removing the tile at (4, 2) clears the bottom door,
// while the one at (2, 4) keeps a left door shut. No ostrich touches a removed tile, so opening
// the fence has to look over the whole board and not just the neighbours.
TEST_F(RemovalTest, OpenFenceReleasesEveryFreeOstrich) {
  struct Case {
    const char* name;
    Direction door;
    bool covered;
    bool opens;
  } cases[] = {{"door below cleared", Direction::Bottom, false, true},
               {"a tile lies on the fence", Direction::Bottom, true, false},
               {"door on the left still shut", Direction::Left, false, false}};
  for (const Case& c : cases) {
    // Fence at (4, 4); below it the tile to remove; beside it tiles that do not hold a bottom door.
    std::vector<TileData> records{FenceRec(4, 4, 0),
                                  Rec(4, 2, 0, 1),
                                  Rec(2, 4, 0, 3),
                                  Rec(8, 4, 0, 3),
                                  Rec(12, 12, 0, 1),
                                  Rec(0, 14, 0, 0, O::OstrichTile, B::Hidden),
                                  Rec(6, 14, 0, 0, O::OstrichTile),
                                  Rec(8, 14, 0, 0, O::OstrichTile),
                                  Rec(10, 14, 0, 0, O::OstrichTile)};
    // The fence takes up layers 0 and 1, so a tile lying on it is on layer 2.
    if (c.covered) records.push_back(Rec(4, 4, 2, 1));
    BuildMap(records, PlayMode::Collect, c.door);
    Tile* hiddenOstrich = At(0, 14);
    Tile* freeOstrich = At(6, 14);
    Tile* middleOstrich = At(8, 14);  // blocked on both sides
    AffectedTilesInfo info = controller.Remove(At(4, 2), At(12, 12), true);
    EXPECT_EQ(controller.isFenceOpen, c.opens) << c.name;
    if (c.opens) {
      // The freed ostriches come in the order they were laid. The hidden one is among them,
      // although a hidden panda would stay.
      EXPECT_EQ(info.selfDestructiveTiles, (std::vector<Tile*>{hiddenOstrich, freeOstrich, At(10, 14)})) << c.name;
      // Its neighbours at 6 and 10 are only marked and still stand on the board, so it has to wait
      // for their own removals.
      EXPECT_FALSE(middleOstrich->isMarkedForDestroy);
    } else {
      EXPECT_FALSE(info.HasSelfDestructive()) << c.name;
    }
    controller.Clear(true);
  }
}

// The same frozen pair matches without a fence and is refused with one, whichever tile is asked
// first. The chameleon and the plain tile of type 1 still match, so the fence does not stop other
// pairs.
TEST_F(RemovalTest, FrozenOstrichesNeverMatchBesideAFence) {
  Build({Rec(0, 0, 0, 1, O::OstrichTile, B::Frozen), Rec(4, 0, 0, 2, O::None, B::Frozen)});
  EXPECT_TRUE(controller.CanMatch(*At(0, 0), *At(4, 0)));
  controller.Clear(true);
  Build({FenceRec(8, 8, 0), Rec(0, 0, 0, 1, O::OstrichTile, B::Frozen), Rec(4, 0, 0, 2, O::None, B::Frozen),
         Rec(0, 4, 0, 1, O::CharmeleonTile), Rec(4, 4, 0, 1)});
  EXPECT_FALSE(controller.CanMatch(*At(0, 0), *At(4, 0)));
  EXPECT_FALSE(controller.CanMatch(*At(4, 0), *At(0, 0)));
  EXPECT_TRUE(controller.CanMatch(*At(0, 4), *At(4, 4)));
}

// A plain tile away from any objective counts 1, so the pair of type 2 scores 3 + 1 = 4 and the
// pair of type 1 scores 1 + 1 = 2. The search starts at the end of the list and meets type 1
// first, which is why the order has to come from the points.
TEST_F(RemovalTest, SuggestionsAfterLightning) {
  // Tiles listed so the weaker pair is found first: the stronger one must move before it.
  // The plain tile at (10, 0) touches the rabbit along two cells: point 3.
  Build({Rec(10, 0, 0, 2), Rec(12, 0, 0, 0, O::RabbitTile), Rec(0, 6, 0, 2), Rec(0, 0, 0, 1), Rec(4, 0, 0, 1),
         Rec(8, 10, 0, 0, O::None, B::None, P::Lightning)});
  ASSERT_EQ(controller.objectiveTileNb, 1);
  AffectedTilesInfo info = controller.Remove(At(8, 10), nullptr, true);
  ASSERT_TRUE(info.HasPowerupSuggested());
  const auto& s = info.powerUpSuggestedTiles;
  ASSERT_EQ(s.size(), 2u);  // max(PowerUpHintNb 1, PowerUpMatchNb 2)
  EXPECT_EQ(s[0].tile1, At(0, 6));
  EXPECT_EQ(s[0].tile2, At(10, 0));
  EXPECT_EQ(s[0].point, 4);
  EXPECT_EQ(s[1].tile1, At(4, 0));
  EXPECT_EQ(s[1].tile2, At(0, 0));
  EXPECT_EQ(s[1].point, 2);
}

// The limit is raised to 3 so that all three plain pairs fit. Had the power-up at (12, 16) been a
// candidate, its pair with (8, 8) would have been found first, as it is last in the list.
TEST_F(RemovalTest, SuggestionsWithoutObjectivesScoreTwoPerPair) {
  const int hint = Config::PowerUpHintNb;
  Config::PowerUpHintNb = 3;
  Build({Rec(0, 0, 0, 1), Rec(4, 0, 0, 1), Rec(8, 0, 0, 2), Rec(12, 0, 0, 2), Rec(0, 8, 0, 3), Rec(4, 8, 0, 3),
         Rec(8, 8, 0, 4), Rec(12, 12, 0, 0, O::None, B::Hidden), Rec(12, 16, 0, 4, O::None, B::None, P::Time)});
  std::vector<PowerupMatchingInfo> s = controller.FindSuggestTilesForPowerup();
  // The setting is shared by the whole program, so it is put back before the first assertion that
  // could end the test early.
  Config::PowerUpHintNb = hint;
  ASSERT_EQ(s.size(), 3u);
  // Candidates run from the end of the list; pairs keep the order found.
  EXPECT_EQ(s[0].tile1, At(4, 8));
  EXPECT_EQ(s[0].tile2, At(0, 8));
  EXPECT_EQ(s[1].tile1, At(12, 0));
  EXPECT_EQ(s[2].tile1, At(4, 0));
  for (const auto& entry : s) EXPECT_EQ(entry.point, 2);
}

TEST_F(RemovalTest, OnlyLightningAndGuideAskForSuggestions) {
  struct Case {
    P powerup;
    bool suggests;
  } cases[] = {{P::Lightning, true}, {P::Guide, true}, {P::Time, false}, {P::Move, false}};
  for (const Case& c : cases) {
    Build({Rec(0, 0, 0, 1), Rec(4, 0, 0, 1), Rec(8, 8, 0, 0, O::None, B::None, c.powerup)});
    AffectedTilesInfo info = controller.Remove(At(8, 8), nullptr, true);
    EXPECT_EQ(info.powerUpSuggestedTiles.empty(), !c.suggests) << ToString(c.powerup);
    EXPECT_EQ(info.HasPowerupSuggested(), c.suggests) << ToString(c.powerup);
    controller.Clear(true);
  }
  // Types 1 and 2 make no pair, yet the list is not empty. A caller has to ask
  // HasPowerupSuggested; testing the list for emptiness would not tell it whether there is a pair
  // to show.
  Build({Rec(0, 0, 0, 1), Rec(4, 0, 0, 2), Rec(8, 8, 0, 0, O::None, B::None, P::Guide)});
  AffectedTilesInfo info = controller.Remove(At(8, 8), nullptr, true);
  EXPECT_FALSE(info.powerUpSuggestedTiles.empty());
  EXPECT_FALSE(info.HasPowerupSuggested());  // no pair among the candidates
}

// With false as the last argument Remove frees the cells at once but neither writes undo data nor
// releases the tiles. Both are then up to the caller, undo data first, while the tiles still hold
// their values. The pair makes one undo entry.
TEST_F(RemovalTest, KeepingTilesForTheAnimation) {
  controller.isSupportUndo = true;
  Build({Rec(0, 0, 0, 1), Rec(4, 0, 0, 1)});
  Tile* a = At(0, 0);
  Tile* b = At(4, 0);
  controller.Remove(a, b, false);
  EXPECT_TRUE(pool.GetTiles().empty());
  EXPECT_TRUE(controller.RemoveTiles.empty());
  EXPECT_TRUE(board.IsAvailableAt(0, 0, 0, 6, 2));
  controller.AddUndoData(a, b);
  controller.Release(a);
  controller.Release(b);
  EXPECT_EQ(pool.GetTiles().size(), 2u);
  EXPECT_EQ(controller.RemoveTiles.size(), 1u);
}

// This pool frees a tile on release, so Remove must read the power-up and copy both tiles into the
// undo entry before letting go of them. The logs are checked afterwards from the entry's own
// copies. Types 1 and 7 also show that Remove does not check for a match.
TEST(RemovalDestructivePool, RemovedTilesAreReadBeforeTheyAreFreed) {
  BoardController board(16, 18, 6);
  PoolController pool(false, true);
  TileController controller(board, pool);
  controller.isSupportUndo = true;
  const TileData records[] = {Rec(0, 0, 0, 1, O::None, B::None, P::Lightning), Rec(4, 0, 0, 7), Rec(8, 0, 0, 2),
                              Rec(12, 0, 0, 2)};
  controller.Init(records, 4);
  AffectedTilesInfo info = controller.Remove(controller.FindTileAt(0, 0, 0), controller.FindTileAt(4, 0, 0), true);
  EXPECT_TRUE(info.HasPowerupSuggested());
  ASSERT_EQ(controller.RemoveTiles.size(), 1u);
  EXPECT_EQ(controller.RemoveTiles.back().data[0].Log(), "0-0-0|2-2|1|None-None-Lightning");
  EXPECT_EQ(controller.RemoveTiles.back().data[1].Log(), "4-0-0|2-2|7|None-None-None");
  EXPECT_TRUE(pool.GetTiles().empty());
}

class Recorder final : public IBoardObserver {
 public:
  std::vector<std::string> events;
  void OnPairRemoved(const Tile& a, const Tile* b) override {
    // Notes whether a tile was already back in the pool when the observer was told; the suffix
    // would then make the comparison of events fail.
    const bool inPool = a.inPool || (b != nullptr && b->inPool);
    events.push_back("pair " + a.Log().substr(a.Log().find('|')) + (b ? " " + std::to_string(b->gridX) : " alone") +
                     (inPool ? " pooled" : ""));
  }
  void OnFrozenThawed(const Tile& a, const Tile& b) override {
    events.push_back("thaw " + std::to_string(a.gridX) + " " + std::to_string(b.gridX));
  }
};

// Events name the tiles in the order the caller passed them, hence 12 before 8 and 4 before 0.
// Laying the board sends none. The thaw is heard even though it frees nothing, and the panda's
// departure is an event of its own, without a partner. No entry ends in "pooled", so the observer
// is called before the tiles are released and can still read them.
TEST_F(RemovalTest, ObserverHearsEveryMoveInOrder) {
  Recorder recorder;
  controller.observer = &recorder;
  Build({Rec(0, 0, 0, 1), Rec(2, 0, 0, 0, O::PandaTile), Rec(4, 0, 0, 1), Rec(8, 0, 0, 2, O::None, B::Frozen),
         Rec(12, 0, 0, 3, O::None, B::Frozen)});
  controller.RemoveFrozen(At(12, 0), At(8, 0));
  AffectedTilesInfo info = controller.Remove(At(4, 0), At(0, 0), true);
  controller.Remove(info.selfDestructiveTiles[0], nullptr, true);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"thaw 12 8", "pair |4-0-0|2-2|False|None-None-None 0",
                                                       "pair |2-0-0|2-2|False|PandaTile-None-None alone"}));
}

}  // namespace
}  // namespace TestSupport
