/*
 * Checks how a shuffle splits the tiles into batches and the order in which the waves take them,
 * by layer first and then by a key that the seed picks.
 */
#include <gtest/gtest.h>

#include <vector>

#include "board/Tile.h"
#include "gameplay/ShuffleManager.h"

namespace Mahjong {
namespace {

TEST(ShuffleManager, BatchSizes) {
  EXPECT_EQ(ShuffleManager::BatchSize(144), 8);
  EXPECT_EQ(ShuffleManager::BatchSize(3), 1);
  EXPECT_EQ(ShuffleManager::BatchSize(2), 1);
  EXPECT_EQ(ShuffleManager::BatchSize(1), 0);
  EXPECT_EQ(ShuffleManager::BatchSize(0), 0);
}

TEST(ShuffleManager, WavesGoLayerByLayerThenByTheSeedsOrdering) {
  std::vector<Tile> store(4);
  auto set = [&](int i, int x, int y, int l) {
    store[i].gridX = x;
    store[i].gridY = y;
    store[i].gridL = l;
  };
  set(0, 4, 0, 1);
  set(1, 2, 0, 0);
  set(2, 0, 2, 0);
  set(3, 6, 0, 0);
  std::vector<Tile*> tiles{&store[0], &store[1], &store[2], &store[3]};
  ShuffleManager::Order(tiles, 0, false);  // by gridX within a layer
  EXPECT_EQ(tiles, (std::vector<Tile*>{&store[2], &store[1], &store[3], &store[0]}));
  // Layer 1 leads now; within layer 0 the tile at gridY 2 has key -2 and precedes the two at 0,
  // whose mutual order is left open.
  ShuffleManager::Order(tiles, 3, true);  // top first, then by -gridY
  EXPECT_EQ(tiles.front(), &store[0]);
  EXPECT_EQ(tiles[1], &store[2]);
}

}  // namespace
}  // namespace Mahjong
