// Trial games run by the hundred per level start: once the pool and the lists are warm, a
// deal, a trial board and a game of either player must not touch the heap.

#include <gtest/gtest.h>

#include <atomic>
#include <iterator>
#include <vector>

#include "AllocCounter.h"
#include "board/BoardObserver.h"
#include "board/BoardTestSupport.h"
#include "board/BotController.h"
#include "board/GameUtils.h"
#include "board/ShuffleUtils.h"

namespace TestSupport {
namespace {

// Three stacked layers of 72, 56 and 42 tiles.
std::vector<TileData> ThreeLayers() {
  std::vector<TileData> records;
  const int sizes[3][2] = {{8, 9}, {7, 8}, {6, 7}};
  for (int l = 0; l < 3; ++l)
    for (int r = 0; r < sizes[l][1]; ++r)
      for (int c = 0; c < sizes[l][0]; ++c) records.push_back(Rec(l + 2 * c, l + 2 * r, l, 0));
  return records;
}

class BotTrialHeapTest : public BoardTest {
 protected:
  void SetUp() override { Utils::Rand().Seed(31); }
  BotController bot;
};

// The same layout with special tiles on its top layer too: leaving animals, animals matched
// by their animal, a chameleon and wraps.
std::vector<TileData> ThreeLayersWithSpecials() {
  std::vector<TileData> records = ThreeLayers();
  const ObjectiveType objectives[] = {ObjectiveType::PandaTile,  ObjectiveType::BeaverTile,
                                      ObjectiveType::BeaverTile, ObjectiveType::MonkeyTile,
                                      ObjectiveType::PandaTile,  ObjectiveType::CharmeleonTile};
  for (size_t i = 0; i < std::size(objectives); ++i) records[records.size() - 1 - 3 * i].objectiveType = objectives[i];
  records[100].blockerType = BlockerType::UpgradedWrap;
  records[120].blockerType = BlockerType::NormalWrap;
  return records;
}

// The special layout with a fence on top (opened by the first removal beside it) and
// ostriches waiting for it.
std::vector<TileData> ThreeLayersWithFence() {
  std::vector<TileData> records = ThreeLayersWithSpecials();
  records.push_back(FenceRec(5, 5, 3));
  records.push_back(Rec(9, 5, 3));
  records.push_back(Rec(9, 7, 3));
  for (size_t i : {150u, 151u, 152u, 153u}) records[i].objectiveType = ObjectiveType::OstrichTile;
  return records;
}

TEST_F(BotTrialHeapTest, DealTrialBoardAndGamesNeverAllocateOnceWarm) {
  for (int board = 0; board < 3; ++board) {
    map.tiles = board == 0 ? ThreeLayers() : board == 1 ? ThreeLayersWithSpecials() : ThreeLayersWithFence();
    const int n = static_cast<int>(map.tiles.size());
    int removed = 0;
    auto round = [&] {
      ShuffleUtils::ShuffleTileType(bot, controller, map.tiles.data(), n);
      controller.Init(map, n, false, false);
      bot.PlaySmart(controller);
      removed += n - controller.GetTiles().Count();
      controller.Clear(true);
      controller.Init(map, n, false, false);
      bot.PlayDump(controller);
      removed += n - controller.GetTiles().Count();
      controller.Clear(true);
    };
    for (int i = 0; i < 3; ++i) round();
    const size_t before = AllocationCount();
    removed = 0;
    for (int i = 0; i < 40; ++i) round();
    EXPECT_EQ(AllocationCount() - before, 0u) << "board " << board;
    // The games went deep, not only a step or two (the fence covers four tiles for good).
    EXPECT_GT(removed, 40 * 2 * (board == 2 ? 25 : 60));
  }
}

// Stops a search after a given number of removals, a few trial games in.
class StopAfterRemovals final : public IBoardObserver {
 public:
  explicit StopAfterRemovals(int limit) : limit_(limit) {}
  std::atomic<bool> stop{false};
  void OnPairRemoved(const Tile&, const Tile*) override {
    if (++removals_ == limit_) stop.store(true);
  }
  void OnFrozenThawed(const Tile&, const Tile&) override {}

 private:
  int limit_;
  int removals_ = 0;
};

TEST_F(BotTrialHeapTest, WholeBoardSearchAllocatesTheSameForAFewTrialsAsFor500) {
  // Never won (a hidden panda on top): a search plays all 500 trials unless stopped. Face down,
  // it keeps the trials on the laid board, where the observer sees them.
  map.tiles = ThreeLayers();
  map.tiles.push_back(Rec(6, 6, 3, 7, ObjectiveType::PandaTile, BlockerType::Hidden));
  map.tiles.back().isUp = false;
  GameUtils::GenMapCore(map, controller, &pool);

  // A search makes its player (three blocks) and, once, its trial tiles (the last search
  // dropped its own).
  size_t before = AllocationCount();
  GameUtils::GenMapCore(map, controller, &pool);
  const size_t full = AllocationCount() - before;
  EXPECT_LE(full, map.tiles.size() + 3);

  // Stopped a few trials in, past the first whole board laid (the board is laid for the first
  // time only after the first deal's band trials).
  StopAfterRemovals stopper(2000);
  controller.observer = &stopper;
  before = AllocationCount();
  EXPECT_FALSE(GameUtils::GenMapCore(map, controller, &pool, &stopper.stop));
  EXPECT_EQ(AllocationCount() - before, full);
}

}  // namespace
}  // namespace TestSupport
