/*
 * Feeds small comma-separated sheets to ParseSpecification and checks the MainMapInfo rows that
 * come back, then drives SpecialTileService through its quota bookkeeping. The sheets are built
 * from one header line and one good row in which a test swaps single cells, so a failure points at
 * the swapped cell. Refused input must surface as SpecRowError carrying the line and cell. The
 * service tests follow the order the class is used in: Process reads the lists, Init counts them,
 * Place hands tiles out and Refresh starts again.
 */
#include <gtest/gtest.h>

#include "creator/MainMapInfo.h"
#include "creator/SpecialTileService.h"

using namespace Mahjong;

namespace {

// A row with every read cell filled; cells 1, 4 and 5 carry notes.
std::string Row(const std::string& objectives = "", const std::string& blockers = "", const std::string& powerups = "",
                const std::string& width = "4", const std::string& amount = "40") {
  // Counting cells from 0, objectives land in cell 3, width in 6, blockers in 9, powerups in 10,
  // amount in 11 and the reward in 19. There is no line end here, so callers add their own.
  return "7,note,0," + objectives + ",x,y," + width + ",5,2," + blockers + "," + powerups + "," + amount +
         ",65,3,80,1,10,20,30,5";
}

const std::string Header =
    "lvId,pack,mode,objective,map,note,w,h,l,blocker,powerup,amount,win,sym,fill,odd,s1,s2,s3,reward\n";

}  // namespace

TEST(Specification, ReadsEveryCellOfARow) {
  // The row ends in a carriage return and line feed; the reward in the last cell must still read
  // as the number 5.
  auto rows = ParseSpecification(Header + Row("[3_4_1x1;0_2_2x2]", "[1_6_1x1]", "[0_2]") + "\r\n");
  ASSERT_EQ(rows.size(), 1u);
  const MainMapInfo& r = rows[0];
  EXPECT_EQ(r.lvId, 7);
  EXPECT_EQ(r.width, 4);
  EXPECT_EQ(r.height, 5);
  EXPECT_EQ(r.layer, 2);
  EXPECT_EQ(r.amount, 40);
  // The sheet holds whole percents and the parsed row holds fractions, so 65 becomes 0.65 and 80
  // becomes 0.8.
  EXPECT_FLOAT_EQ(r.winRate, 0.65f);
  EXPECT_FLOAT_EQ(r.fillRate, 0.8f);
  EXPECT_EQ(r.symmetry, Symmetry::XY);
  EXPECT_EQ(r.oddPriority, 1);
  EXPECT_EQ(r.star1, 10);
  EXPECT_EQ(r.star3, 30);
  EXPECT_EQ(r.reward, 5);
  EXPECT_EQ(r.line, 2);
  ASSERT_EQ(r.objectiveData.size(), 2u);
  EXPECT_EQ(r.objectiveData[0].type, ObjectiveType::CharmeleonTile);
  // Sizes are doubled on reading: "1x1" gives a width of 2 and "2x2" a width of 4.
  EXPECT_EQ(r.objectiveData[0].width, 2);
  EXPECT_EQ(r.objectiveData[1].width, 4);
  ASSERT_EQ(r.blockerData.size(), 1u);
  EXPECT_EQ(r.blockerData[0].type, BlockerType::Frozen);
  EXPECT_EQ(r.blockerData[0].currentAmount, 6);
  ASSERT_EQ(r.powerupData.size(), 1u);
  EXPECT_EQ(r.powerupData[0].maxAmount, 2);
}

TEST(Specification, SkipsHeaderAndRowsWithoutLevelIdAndKeepsLineNumbers) {
  std::string text = Header + ",,,,\n" + Row() + "\n\n";
  auto rows = ParseSpecification(text);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].line, 3);
}

TEST(Specification, ReadsTheSheetASpreadsheetExports) {
  // A note with a comma and a line break is quoted; the row after it keeps its own line number.
  std::string quoted = Row();
  quoted.replace(quoted.find(",x,y,"), 5, ",x,\"mirrored, then\nturned\",");
  auto rows = ParseSpecification(Header + quoted + "\n8" + Row("", "", "", "5").substr(1) + "\n");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].cells[5], "mirrored, then\nturned");
  EXPECT_EQ(rows[0].width, 4);
  EXPECT_EQ(rows[1].line, 4);
  EXPECT_EQ(rows[1].width, 5);
  try {
    ParseSpecification(Header + Row() + "\n7,\"open\n");
    ADD_FAILURE();
  } catch (const SpecRowError& e) {
    EXPECT_STREQ(e.what(), "line 3: a quoted cell is not closed");
  }
}

TEST(Specification, BadRowsNameLineAndCell) {
  struct Case {
    std::string row;
    int cell;
  } cases[] = {
      {Row("[3_4]"), MainMapInfo::ObjectiveRowIdx},           // missing size
      {Row("[3_4_1-1]"), MainMapInfo::ObjectiveRowIdx},       // size without x
      {Row("[9_1_2x2]"), MainMapInfo::ObjectiveRowIdx},       // the fence is never a list entry
      {Row("[3_2_2x2]"), MainMapInfo::ObjectiveRowIdx},       // big chameleon cannot be built
      {Row("", "[7_2]"), MainMapInfo::BlockerRowIdx},         // unknown blocker
      {Row("", "[1]"), MainMapInfo::BlockerRowIdx},           // missing amount
      {Row("", "", "[0_x]"), MainMapInfo::PowerupRowIdx},     // amount not a number
      {Row("", "", "", "9"), MainMapInfo::WidthRowIdx},       // wider than 8 tiles
      {Row("", "", "", "four"), MainMapInfo::WidthRowIdx},    // not a number
      {Row("", "", "", "4", ""), MainMapInfo::AmountRowIdx},  // no tiles
  };
  for (const auto& c : cases) {
    try {
      ParseSpecification(Header + Row() + "\n" + c.row + "\n");
      ADD_FAILURE() << "accepted " << c.row;
    } catch (const SpecRowError& e) {
      EXPECT_EQ(e.line, 3) << c.row;
      EXPECT_EQ(e.cell, c.cell) << c.row;
      EXPECT_NE(std::string(e.what()).find("line 3, cell " + std::to_string(c.cell)), std::string::npos) << e.what();
    }
  }
}

TEST(Specification, RefusesTwoRowsWithOneLevelId) {
  try {
    ParseSpecification(Header + Row() + "\n" + Row() + "\n");
    FAIL();
  } catch (const SpecRowError& e) {
    // The error belongs to the second of the two rows, not to the one that took the id first.
    EXPECT_EQ(e.line, 3);
    EXPECT_EQ(e.cell, MainMapInfo::LvIdRowIdx);
  }
}

TEST(SpecialTileService, CountsQuotasPerBuildClass) {
  SpecialTileService s;
  s.Process("[3_4_1x1;0_2_2x2;5_2_1x1;1_6_1x1]", "", "");
  s.Init(s.objectives, s.blockers, s.powerups);
  EXPECT_TRUE(s.HasBigTile());
  EXPECT_TRUE(s.HasFence());
  // The one 2x2 entry supplies both big tiles. The 1x1 entries are split by type: 3 gives four top
  // tiles, 5 gives two middle ones and 1 gives six base ones.
  EXPECT_EQ(s.totalBigTileNb, 2);
  EXPECT_EQ(s.totalSmallTopTileNb, 4);
  EXPECT_EQ(s.totalSmallMidTileNb, 2);
  EXPECT_EQ(s.totalSmallBaseTileNb, 6);
  EXPECT_EQ(s.currentSmallBaseTileNb, 6);
  EXPECT_EQ(s.buildType, SpecialBuildType::Base);
}

TEST(SpecialTileService, PlaceHandsOutBySizeAndClassUntilQuotaMet) {
  SpecialTileService s;
  s.Process("[3_2_1x1;1_1_1x1]", "", "");
  s.Init(s.objectives, s.blockers, s.powerups);
  EXPECT_EQ(s.Place(0, 0, 0, 4, 4), nullptr);  // only small objectives remain
  s.buildType = SpecialBuildType::Top;
  ObjectiveData* o = s.Place(0, 0, 0, 2, 2);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->type, ObjectiveType::CharmeleonTile);
  EXPECT_EQ(s.GetCurrentSmallTile(), 1);
  // The top quota is 2, so the second call returns the same entry and completes it. The third
  // finds nothing, although a base tile is still waiting.
  EXPECT_EQ(s.Place(0, 0, 0, 2, 2), o);
  EXPECT_TRUE(o->isOk);
  EXPECT_EQ(s.Place(0, 0, 0, 2, 2), nullptr);  // quota met, and the rabbit is of the base class
  s.buildType = SpecialBuildType::Base;
  ObjectiveData* rabbit = s.Place(0, 0, 0, 2, 2);
  ASSERT_NE(rabbit, nullptr);
  EXPECT_EQ(rabbit->type, ObjectiveType::RabbitTile);
  EXPECT_EQ(s.Place(0, 0, 0, 2, 2), nullptr);
  s.canPlaceBigTile = true;
  // Refresh restores the quotas for another attempt but must leave canPlaceBigTile as the caller
  // set it.
  s.Refresh();
  EXPECT_TRUE(s.canPlaceBigTile);
  EXPECT_FALSE(o->isOk);
  EXPECT_EQ(o->currentAmount, 2);
  EXPECT_EQ(s.buildType, SpecialBuildType::Base);
}
