/*
 * Writes small map files into a temporary folder, packs them with MakeEventPack and reads the pack
 * back through GetEventData, so writer and reader are checked against each other. One test covers
 * the values taken from each map, the other a pack that must fail as a whole.
 */
#include "creator/EventPackMaker.h"

#include <gtest/gtest.h>

#include <fstream>

#include "data/EventFile.h"
#include "data/FileIO.h"
#include "data/MapFile.h"
#include "support/TestSupport.h"
#include "support/TileRecords.h"

using namespace Mahjong;
using namespace TestSupport;
namespace fs = std::filesystem;

namespace {

// star2 is derived, so a caller giving star1 = 10 must expect 15 in the pack. Returning the path
// lets a test save a map and keep its name in one line.
fs::path WriteMap(const fs::path& path, int star1, int star3, int timeLimit) {
  MapData m;
  m.star1 = star1;
  m.star2 = star1 + 5;
  m.star3 = star3;
  m.timeLimit = timeLimit;
  m.tiles = {Rec(0, 0, 0, 1), Rec(4, 0, 0, 1)};
  DataUtils::SaveTiles(path, DataUtils::ToExtraInfo(m), std::span<const TileData>(m.tiles));
  return path;
}

TEST(EventPackMaker, MapsBecomeEventMapsWithTheirOwnStarLines) {
  const TempFolder dir{"lumora-eventpack"};
  const fs::path a = WriteMap(dir.path() / "map_7_0_42.bytes", 10, 30, 240);
  const fs::path b = WriteMap(dir.path() / "map_7_1_61.bytes", 12, 40, 0);  // no time limit: star3
  const fs::path folder = dir.path() / "EventPack";
  EXPECT_EQ(MakeEventPack({a, b}, folder), 2);

  const auto pack = DataUtils::GetEventData(folder);
  ASSERT_TRUE(pack);
  EXPECT_EQ(pack->currentMap, 1);
  EXPECT_EQ(pack->totalStars, 0);
  const EventLevelData* first = pack->levels.Find(1);
  const EventLevelData* second = pack->levels.Find(2);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->star1, 10);
  EXPECT_EQ(first->star2, 15);
  EXPECT_EQ(first->star3, 30);
  EXPECT_EQ(first->max, 240);
  EXPECT_EQ(second->max, 40);
  EXPECT_EQ(second->star, 0);
  // The embedded map is the file as it stands.
  const auto bytes = DataUtils::LoadFile(b);
  EXPECT_EQ(std::vector<uint8_t>(second->data.begin(), second->data.end()), bytes);
}

TEST(EventPackMaker, AnUnreadableMapStopsBeforeAnythingIsWritten) {
  const TempFolder dir{"lumora-eventpack-bad"};
  // With the readable map listed first, a pack folder created while going through the maps would
  // still be there for the last check to find.
  const fs::path a = WriteMap(dir.path() / "a.bytes", 10, 30, 240);
  const fs::path bad = dir.path() / "b.bytes";
  std::ofstream(bad) << "not a map";
  const fs::path folder = dir.path() / "EventPack";
  EXPECT_THROW(MakeEventPack({a, bad}, folder), std::exception);
  EXPECT_FALSE(fs::exists(folder));
}

}  // namespace
