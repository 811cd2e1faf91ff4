// The level-start check of the pack builder: in time, and whether the deal it hands out is one
// the smart player clears.

#include <gtest/gtest.h>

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

TEST(PackBuilder, LevelStartTellsWhetherItsDealIsCleared) {
  double ms = -1;
  bool clears = false;
  EXPECT_TRUE(StartsInTime(TwoLayers(), true, 7, &ms, &clears));
  EXPECT_GE(ms, 0);
  EXPECT_TRUE(clears);

  // A hidden panda on top never leaves, so no deal is ever cleared: the search hands out its
  // last try, in time.
  MapData stuck = TwoLayers();
  stuck.tiles.emplace_back(3, 2, 2, 2, 2, 0, ObjectiveType::PandaTile, BlockerType::Hidden, PowerupType::None, true, 0);
  clears = true;
  EXPECT_TRUE(StartsInTime(stuck, true, 7, nullptr, &clears));
  EXPECT_FALSE(clears);
}

}  // namespace
}  // namespace Mahjong
