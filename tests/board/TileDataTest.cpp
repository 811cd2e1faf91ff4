/*
 * Checks the plain data behind a board: single tile records, undo entries, whole maps and the
 * names of the enum values. Most checks compare the text from Log, which reads x-y-layer,
 * width-height, kind, then objective-blocker-powerup. Records are also copied from live tiles, and
 * live kinds are copied back into a map.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardTestSupport.h"
#include "base/Log.h"
#include "board/MapData.h"
#include "board/UndoData.h"

namespace Lumora::Test {
namespace {

using O = ObjectiveType;
using B = BlockerType;
using P = PowerupType;

// Zero is a real value in these enums, not None: a fresh record reads as a hidden panda with
// lightning. Code that wants a plain tile must set None itself.
TEST(TileData, FreshRecordIsAllZero) {
  TileData record;
  EXPECT_EQ(static_cast<int>(record.objectiveType), 0);
  EXPECT_EQ(static_cast<int>(record.blockerType), 0);
  EXPECT_EQ(static_cast<int>(record.powerupType), 0);
  EXPECT_FALSE(record.isUp);
  EXPECT_EQ(record.Log(), "0-0-0|0-0|0|PandaTile-Hidden-Lightning");
}

TEST(TileData, LogAndEquality) {
  // The constructor takes width and height before the layer, while the log prints the layer first:
  // 2, 2, 1 here becomes 4-2-1|2-2.
  const TileData record(4, 2, 2, 2, 1, 17, O::None, B::Frozen, P::None, true, 3);
  EXPECT_EQ(record.Log(), "4-2-1|2-2|17|None-Frozen-None");
  // An enum value without a name is logged as its number.
  EXPECT_EQ(TileData(0, 0, 2, 2, 0, 0, static_cast<O>(-7), B::None, P::Move, true, 0).Log(),
            "0-0-0|2-2|0|-7-None-Move");

  TileData other = record;
  other.type = 3;
  other.unblockFlag = 0;
  other.isUp = false;
  EXPECT_TRUE(record.IsEqual(other));  // kind, flags and face are not compared
  struct {
    const char* name;
    void (*change)(TileData&);
  } changes[] = {{"x", [](TileData& t) { ++t.gridX; }},
                 {"y", [](TileData& t) { ++t.gridY; }},
                 {"layer", [](TileData& t) { ++t.gridL; }},
                 {"width", [](TileData& t) { t.width = 4; }},
                 {"height", [](TileData& t) { t.height = 4; }},
                 {"objective", [](TileData& t) { t.objectiveType = O::PandaTile; }},
                 {"blocker", [](TileData& t) { t.blockerType = B::None; }},
                 {"powerup", [](TileData& t) { t.powerupType = P::Guide; }}};
  // Each change is made to a new copy of the record, so one field alone causes the difference.
  for (const auto& c : changes) {
    TileData changed = record;
    c.change(changed);
    EXPECT_FALSE(record.IsEqual(changed)) << c.name;
  }
}

TEST(TileData, CopyOfALiveTile) {
  Tile tile;
  // Refresh takes the layer before the sizes, unlike the TileData constructor: layer 2, then 4 by
  // 4.
  tile.Refresh(3, 5, 2, 4, 4, 8, O::RabbitTile, B::UpgradedWrap, P::None, false, false, 9);
  const TileData copy(tile);
  EXPECT_EQ(copy.Log(), "3-5-2|4-4|8|RabbitTile-UpgradedWrap-None");
  EXPECT_EQ(copy.unblockFlag, 9);
  EXPECT_FALSE(copy.isUp);

  UndoData entry(tile, nullptr);
  EXPECT_EQ(entry.dataCount, 1);
  EXPECT_FALSE(entry.replace.has_value());
  // AddReplace stores two records: the tile where it stands now, then the same tile at the given
  // cell and layer.
  entry.AddReplace(tile, {8, 5, 0});
  ASSERT_TRUE(entry.replace.has_value());
  EXPECT_EQ((*entry.replace)[0].Log(), "3-5-2|4-4|8|RabbitTile-UpgradedWrap-None");
  EXPECT_EQ((*entry.replace)[1].Log(), "8-5-0|4-4|8|RabbitTile-UpgradedWrap-None");
}

TEST(MapData, EqualityLogsTheFirstDifference) {
  std::vector<std::string> lines;
  // The sink holds a reference to the local lines, so the previous sink must be put back before
  // this test returns.
  LogSink previous = SetLogSink([&lines](LogLevel, std::string_view line) { lines.emplace_back(line); });
  MapData a, b;
  a.tiles = {Rec(0, 0, 0, 1), Rec(4, 0, 0, 2), Rec(8, 0, 0, 3)};
  b.tiles = {Rec(0, 0, 0, 9), Rec(4, 2, 0, 2), Rec(8, 0, 1, 3)};
  // The second argument limits how many records are compared. The first pair differs only in kind,
  // 1 against 9, which equality ignores.
  EXPECT_TRUE(a.IsEqual(b, 1));
  EXPECT_FALSE(a.IsEqual(b, 3));
  // Comparison stops at the second pair and logs both of its records, so the layer difference in
  // the third is not reported.
  EXPECT_EQ(lines, (std::vector<std::string>{"4-0-0|2-2|2|None-None-None", "4-2-0|2-2|2|None-None-None"}));
  b.playMode = PlayMode::Collect;
  EXPECT_FALSE(a.IsEqual(b, 1));

  MapData shorter;
  shorter.tiles = {Rec(0, 0, 0, 1)};
  EXPECT_FALSE(a.IsEqual(shorter, 3));
  // A limit above the number of records held is allowed: 10 is asked for and three are compared.
  EXPECT_TRUE(a.IsEqual(a, 10));
  SetLogSink(previous);
}

TEST(MapData, CopyTypeTakesTheLiveKinds) {
  BoardController board(16, 18, 6);
  PoolController pool(false, false);
  TileController controller(board, pool);
  MapData map;
  map.tiles = {Rec(0, 0, 0, 1), Rec(4, 0, 0, 2)};
  controller.Init(map, 2, false, false);
  controller.GetTiles()[0]->type = 30;
  controller.GetTiles()[1]->type = 31;
  map.tiles.push_back(Rec(8, 0, 0, 5));
  // Kinds are matched by position in the list. The map now has three records against two live
  // tiles, so the third keeps its kind 5.
  map.CopyType(controller.GetTiles());
  EXPECT_EQ(map.tiles[0].type, 30);
  EXPECT_EQ(map.tiles[1].type, 31);
  EXPECT_EQ(map.tiles[2].type, 5);
}

TEST(Types, NamesAndNumbers) {
  EXPECT_EQ(ToString(O::CharmeleonTile), "CharmeleonTile");
  EXPECT_EQ(ToString(B::UpgradedWrap), "UpgradedWrap");
  EXPECT_EQ(ToString(P::Guide), "Guide");
  EXPECT_EQ(ToString(Direction::Bottom), "Bottom");
  EXPECT_EQ(ToString(static_cast<Direction>(4)), "4");
  const std::string_view a = ToString(static_cast<O>(99));
  const std::string_view b = ToString(static_cast<B>(-99));
  EXPECT_EQ(a, "99");  // both texts stay valid side by side
  EXPECT_EQ(b, "-99");
}

}  // namespace
}  // namespace Lumora::Test
