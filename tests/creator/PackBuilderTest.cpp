// The pack builder's level-start check: whether the search's deal is one the smart player clears.

#include <gtest/gtest.h>

#include "board/Utils.h"
#include "creator/PackBuilder.h"

namespace Mahjong {
namespace {

TileData Plain(int x, int y, int l) {
  return TileData(x, y, 2, 2, l, 0, ObjectiveType::None, BlockerType::None, PowerupType::None, true, 0);
}

MapData TwoLayers() {
  MapData map;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) map.tiles.push_back(Plain(2 * x, 2 * y, 0));
  for (int x = 0; x < 2; ++x) map.tiles.push_back(Plain(2 + 2 * x, 2, 1));
  return map;
}

TEST(PackBuilder, SearchTellsWhetherItsDealIsCleared) {
  EXPECT_TRUE(SearchFindsClearedDeal(TwoLayers(), 7));
  // A hidden panda on top never leaves, so no deal is ever cleared: the search hands out its
  // last try.
  MapData stuck = TwoLayers();
  stuck.tiles.emplace_back(3, 2, 2, 2, 2, 0, ObjectiveType::PandaTile, BlockerType::Hidden, PowerupType::None, true, 0);
  EXPECT_FALSE(SearchFindsClearedDeal(stuck, 7));
}

TEST(PackBuilder, SearchLeavesTheThreadsDrawsAlone) {
  Utils::Rand().Seed(3);
  const int expected = Random(Utils::Rand()).Next(1 << 30);
  SearchFindsClearedDeal(TwoLayers(), 7);
  EXPECT_EQ(Utils::Rand().Next(1 << 30), expected);
}

}  // namespace
}  // namespace Mahjong
