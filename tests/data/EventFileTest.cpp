/*
 * Writes event folders to disk and reads them back through GetEventData, which joins the map
 * files, the optional pack file and the stored progress into one event. The tests cover complete
 * folders, missing or damaged files, two files for one map and numbers out of range. The last two
 * check the map embedded in an event file, first as raw bytes and then as a map that can be loaded
 * again.
 */
#include <gtest/gtest.h>

#include <climits>
#include <limits>

#include "data/EventFile.h"
#include "data/FileIO.h"
#include "data/MapFile.h"
#include "data/PlayerFile.h"
#include "data/event_generated.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

namespace {

using namespace Mahjong;
using TestSupport::TempFolder;

std::vector<std::int8_t> SomeMapBytes(int seed) {
  std::vector<std::int8_t> bytes;
  // The bytes start at -100, so sign handling is covered, and they differ by seed, so one map's
  // data can't pass for another's. The ids used here go up to 3, which keeps the largest value at
  // 39 * 3 - 100 = 17, within a signed byte.
  for (int i = 0; i < 40; ++i) bytes.push_back(std::int8_t(i * seed - 100));
  return bytes;
}

void SaveMap(const std::filesystem::path& folder, int id, int star, int wins) {
  EventLevelData level(id, 30, 60, 90, 120, SomeMapBytes(id), 0);
  level.finishedCount = wins;
  // The star count is an argument of its own and is not taken from the level, while the number of
  // wins travels inside it.
  DataUtils::SaveEventLevel(level, star, folder / (std::to_string(id) + ".bytes"));
}

TEST(EventFile, AFolderOfMapsPackFileAndPictureYieldsTheEvent) {
  TempFolder dir;
  SaveMap(dir.path(), 1, 3, 2);
  SaveMap(dir.path(), 2, 1, 1);
  EventPackData saved;
  saved.currentMap = 3;
  saved.totalStars = 4;
  DataUtils::SaveEventPack(saved, dir.path() / "xx.bytes");
  TestSupport::WriteAll(dir.path() / "bg.png", "\x89PNG not really");

  const auto event = DataUtils::GetEventData(dir.path());
  ASSERT_TRUE(event);
  // The pack file also ends in .bytes, but it must not be counted as a third map.
  EXPECT_EQ(event->levels.size(), 2u);
  EXPECT_EQ(event->currentMap, 3);
  EXPECT_EQ(event->totalStars, 4);
  const EventLevelData* one = event->levels.Find(1);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->star, 3);
  EXPECT_EQ(one->finishedCount, 2);
  EXPECT_EQ(one->max, 120);
  EXPECT_EQ(one->data, SomeMapBytes(1)) << "the embedded map file comes back byte for byte";
}

TEST(EventFile, WithoutThePackFileTheEventStartsAtMapOne) {
  TempFolder dir;
  SaveMap(dir.path(), 1, 2, 1);
  const auto event = DataUtils::GetEventData(dir.path());
  ASSERT_TRUE(event);
  EXPECT_EQ(event->currentMap, 1);
  // The total comes from the pack file alone: map 1 has two stars, yet without that file the event
  // reports 0.
  EXPECT_EQ(event->totalStars, 0);
  // A folder that does not exist gives no event at all, unlike one that merely lacks the pack
  // file.
  EXPECT_FALSE(DataUtils::GetEventData(dir.path() / "missing"));
}

TEST(EventFile, ADamagedMapFileIsLeftOutAndOfTwoFilesOfOneMapTheOneNamedAfterItIsKept) {
  TempFolder dir;
  SaveMap(dir.path(), 1, 2, 1);
  TestSupport::WriteAll(dir.path() / "2.bytes", "garbage");
  {
    TestSupport::LogCapture log;
    const auto event = DataUtils::GetEventData(dir.path());
    ASSERT_TRUE(event);
    // One unreadable map does not cost the player the rest of the event; it is logged by file name
    // and passed over.
    EXPECT_EQ(event->levels.size(), 1u);
    EXPECT_TRUE(log.ErrorContains("2.bytes"));
  }
  // 0.bytes sorts first and holds map 1 with fewer wins; 1.bytes is the one a save writes.
  SaveMap(dir.path(), 1, 3, 5);
  // SaveMap names a file after its map, so the rename is what produces a second file for map 1.
  std::filesystem::rename(dir.path() / "1.bytes", dir.path() / "0.bytes");
  SaveMap(dir.path(), 1, 3, 6);
  TestSupport::LogCapture log;
  const auto event = DataUtils::GetEventData(dir.path());
  ASSERT_TRUE(event);
  ASSERT_NE(event->levels.Find(1), nullptr);
  // Six wins identify the file written last, 1.bytes. Keeping the first one found would give five.
  EXPECT_EQ(event->levels.Find(1)->finishedCount, 6);
  EXPECT_EQ(event->levels.Find(1)->file, dir.path() / "1.bytes");
  EXPECT_TRUE(log.ErrorContains("map 1 appears in two files, 0.bytes is left out"));
}

TEST(EventFile, ValuesOutOfRangeAreBroughtIntoItAndANonFiniteBudgetLeavesTheMapOut) {
  TempFolder dir;
  SaveMap(dir.path(), 1, 0, 0);
  EventLevelData wild(2, 30, 60, 90, 120, SomeMapBytes(2), 0);
  wild.finishedCount = -5;
  DataUtils::SaveEventLevel(wild, INT_MIN, dir.path() / "2.bytes");
  // A number that is too small has a nearest allowed value, but NaN has none, so this map is
  // dropped instead of adjusted.
  EventLevelData endless(3, 30, 60, 90, std::numeric_limits<float>::quiet_NaN(), SomeMapBytes(3), 0);
  DataUtils::SaveEventLevel(endless, 1, dir.path() / "3.bytes");
  EventPackData pack;
  pack.currentMap = INT_MIN;
  pack.totalStars = -9;
  DataUtils::SaveEventPack(pack, dir.path() / "xx.bytes");

  TestSupport::LogCapture log;
  const auto event = DataUtils::GetEventData(dir.path());
  ASSERT_TRUE(event);
  // Maps count from 1, so that is the lowest value for currentMap, while the star total starts at
  // 0.
  EXPECT_EQ(event->currentMap, 1);
  EXPECT_EQ(event->totalStars, 0);
  ASSERT_NE(event->levels.Find(2), nullptr);
  EXPECT_EQ(event->levels.Find(2)->star, 0);
  EXPECT_EQ(event->levels.Find(2)->finishedCount, 0);
  EXPECT_EQ(event->levels.Find(3), nullptr);
  EXPECT_TRUE(log.ErrorContains("3.bytes: a star threshold or the time budget is not a finite number"));
  EXPECT_TRUE(log.ErrorContains("2.bytes: star -2147483648 is out of range, read as 0"));
}

TEST(EventFile, GetEventMapEmbedsAMapFileWithItsStarLine) {
  TempFolder dir;
  const std::string map = "any map file bytes \x01\x02\xff";
  TestSupport::WriteAll(dir.path() / "5", map);
  // The sheet has a header and one line per map. The row is found by its first cell, 5, and its
  // other cells become the three star thresholds and the maximum.
  const auto bytes =
      DataUtils::GetEventMap(5, "h\n1,1,2,3,4\n2,1,2,3,4\n3,1,2,3,4\n4,1,2,3,4\n5,10,20,30,40\n", dir.path() / "5");
  ASSERT_TRUE(DataUtils::IsFlatBuffer<Data::DEventMap>(bytes));
  const auto* root = flatbuffers::GetRoot<Data::DEventMap>(bytes.data());
  EXPECT_EQ(root->mapId(), 5);
  EXPECT_EQ(root->star2(), 20);
  EXPECT_EQ(root->max(), 40);
  // A freshly built event map carries no progress.
  EXPECT_EQ(root->star(), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(root->mapData()->data()), root->mapData()->size()), map);
}

TEST(EventFile, AnEventMapSavedAndReadBackEmbedsALoadableMap) {
  TempFolder dir;
  ExtraMapInfo info;
  info.mapId = 3;
  info.playMode = PlayMode::Classic;
  const std::vector<TileData> tiles = {
      TileData(0, 0, 2, 2, 0, 0, ObjectiveType::None, BlockerType::None, PowerupType::None, true, 0),
      TileData(2, 0, 2, 2, 0, 0, ObjectiveType::None, BlockerType::Frozen, PowerupType::None, true, 0),
      TileData(1, 0, 2, 2, 1, 0, ObjectiveType::PandaTile, BlockerType::None, PowerupType::None, true, 0)};
  // The third tile lies one layer up and half over both others, so position, layer, blocker and
  // objective all have to survive the trip.
  const auto mapFile = DataUtils::SaveTiles(info, tiles);
  const auto original = DataUtils::LoadMap(mapFile);

  // The map file is unsigned bytes and the level stores signed ones; converting there and back
  // keeps every bit.
  EventLevelData level(3, 20, 40, 60, 90, {mapFile.begin(), mapFile.end()}, 0);
  level.finishedCount = 4;
  DataUtils::SaveEventLevel(level, 2, dir.path() / "3.bytes");
  const auto event = DataUtils::GetEventData(dir.path());
  ASSERT_TRUE(event);
  const EventLevelData* back = event->levels.Find(3);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->star, 2);
  EXPECT_EQ(back->finishedCount, 4);
  const std::vector<std::uint8_t> embedded(back->data.begin(), back->data.end());
  const MapData map = DataUtils::LoadMap(embedded);
  ASSERT_EQ(map.tiles.size(), original.tiles.size());
  // The comparison is with the original file after loading, not with the tiles above, so both
  // sides have gone through the same reader.
  EXPECT_TRUE(map.IsEqual(original, int(original.tiles.size())));
}

}  // namespace
