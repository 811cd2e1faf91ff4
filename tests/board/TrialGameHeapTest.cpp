// A trial game of plain tiles (what the dealer and the win-rate test play by the hundred)
// must not touch the heap once the pool holds enough tiles.

#include <gtest/gtest.h>

#include "AllocCounter.h"
#include "board/BoardTestSupport.h"

namespace TestSupport {
namespace {

// Rows whose ends always match, on two layers: any greedy play clears the board.
std::vector<TileData> MirroredRows() {
  std::vector<TileData> records;
  int kind = 0;
  for (int row = 0; row < 4; ++row, kind += 4)
    for (int i = 0; i < 8; ++i) records.push_back(Rec(2 * i, 4 * row, 0, kind + (i < 4 ? i : 7 - i)));
  for (int row = 0; row < 4; ++row, kind += 3)
    for (int i = 0; i < 6; ++i) records.push_back(Rec(2 + 2 * i, 4 * row, 1, kind + (i < 3 ? i : 5 - i)));
  return records;
}

// Plays first-found pairs until no pair is left; returns the number of pairs removed.
int PlayGreedy(TileController& controller) {
  int pairs = 0;
  for (;;) {
    const auto& tiles = controller.GetTiles();
    Tile* a = nullptr;
    Tile* b = nullptr;
    for (int i = 0; i < tiles.Count() && b == nullptr; ++i) {
      if (!tiles[i]->CanChoose()) continue;
      for (int j = i + 1; j < tiles.Count(); ++j) {
        if (tiles[j]->CanChoose() && controller.CanMatch(*tiles[i], *tiles[j])) {
          a = tiles[i];
          b = tiles[j];
          break;
        }
      }
    }
    if (b == nullptr) return pairs;
    controller.Remove(a, b, true);
    controller.Flip(false);
    ++pairs;
  }
}

TEST(TrialGameHeap, WarmPoolPlaysWithoutAllocating) {
  const std::vector<TileData> records = MirroredRows();
  ASSERT_EQ(records.size(), 56u);
  BoardController board(16, 18, 6);
  PoolController pool(false, false);
  TileController controller(board, pool);
  for (bool undo : {false, true}) {
    controller.isSupportUndo = undo;
    // Warm-up: the pool makes its tiles, the undo history finds its capacity.
    controller.Init(records.data(), static_cast<int>(records.size()));
    ASSERT_EQ(PlayGreedy(controller), 28);
    ASSERT_TRUE(controller.IsWin());
    controller.Clear(true);

    const size_t before = AllocationCount();
    controller.Init(records.data(), static_cast<int>(records.size()));
    const int pairs = PlayGreedy(controller);
    const bool won = controller.IsWin();
    controller.Clear(true);
    const size_t allocations = AllocationCount() - before;

    EXPECT_EQ(pairs, 28);
    EXPECT_TRUE(won);
    EXPECT_EQ(allocations, 0u) << (undo ? "with undo" : "without undo");
  }
}

TEST(TrialGameHeap, CounterSeesAllocations) {
  const size_t before = AllocationCount();
  auto box = std::make_unique<int>(5);
  EXPECT_EQ(AllocationCount() - before, 1u);
  EXPECT_EQ(*box, 5);
}

}  // namespace
}  // namespace TestSupport
