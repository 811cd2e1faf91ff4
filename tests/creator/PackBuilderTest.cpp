// The pack builder's level-start check: whether the search's deal is one the smart player clears.

#include <gtest/gtest.h>

#include "board/Utils.h"
#include "creator/PackBuilder.h"
#include "data/MapFile.h"
#include "support/TestSupport.h"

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
  EXPECT_EQ(ClearedLevelStarts(TwoLayers()), ShippedStartSeeds);
  EXPECT_EQ(ClearedLevelStarts(stuck), 0);
}

TEST(PackBuilder, PickPassesOverMapsWhoseLevelStartsAreNotCleared) {
  const TestSupport::TempFolder dir;
  std::filesystem::create_directories(dir.path() / "7");
  // A hidden panda that never leaves, over a bottom tile: a map the game could start, never cleared.
  MapData stuck = TwoLayers();
  stuck.tiles.emplace_back(0, 0, 2, 2, 1, 0, ObjectiveType::PandaTile, BlockerType::Hidden, PowerupType::None, true, 0);
  auto save = [&](const char* name, const MapData& map) {
    DataUtils::SaveTiles(dir.path() / "7" / name, DataUtils::ToExtraInfo(map), std::span<const TileData>(map.tiles));
  };
  save("map_7_0_50.bytes", stuck);        // on the target, never cleared
  save("map_7_1_55.bytes", TwoLayers());  // further off, always cleared
  save("map_7_2_70.bytes", TwoLayers());  // outside the window
  MainMapInfo row;
  row.lvId = 7;
  row.winRate = 0.5f;
  std::vector<std::string> rejected;
  int clears = -1;
  auto pick = PickMap(row, dir.path(), &rejected, &clears);
  ASSERT_TRUE(pick);
  EXPECT_EQ(pick->path.filename(), "map_7_1_55.bytes");
  EXPECT_EQ(clears, ShippedStartSeeds);
  ASSERT_EQ(rejected.size(), 1u);
  EXPECT_EQ(rejected[0], "map_7_0_50.bytes: the level-start search found a deal the smart player clears 0 times in 20");
  // A row whose only map is never cleared ships nothing.
  std::filesystem::remove(dir.path() / "7/map_7_1_55.bytes");
  EXPECT_FALSE(PickMap(row, dir.path(), nullptr));
}

TEST(PackBuilder, SearchLeavesTheThreadsDrawsAlone) {
  Utils::Rand().Seed(3);
  const int expected = Random(Utils::Rand()).Next(1 << 30);
  SearchFindsClearedDeal(TwoLayers(), 7);
  EXPECT_EQ(Utils::Rand().Next(1 << 30), expected);
}

}  // namespace
}  // namespace Mahjong
