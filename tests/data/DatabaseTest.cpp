/*
 * Drives the static Database through wins, reloads and damaged files, and checks both the values
 * in memory and the files underneath. Each test gets a temporary data folder through an
 * environment variable, and Clear followed by Init stands for a new run of the program. Normal
 * packs keep their progress in a level list per pack and one pack list, while an event keeps a
 * file per map and one for the pack. Several tests break one of these files on purpose to see
 * which values survive and which stars count as gained.
 */
#include <gtest/gtest.h>

#include <climits>

#include "board/Config.h"
#include "data/DataPaths.h"
#include "data/Database.h"
#include "data/EventFile.h"
#include "data/FileIO.h"
#include "data/GameConfig.h"
#include "data/PlayerFile.h"
#include "data/ProgressFile.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

namespace {

using namespace Mahjong;
using TestSupport::ScopedEnv;
using TestSupport::TempFolder;

class DatabaseTest : public testing::Test {
 protected:
  void SetUp() override {
    GameConfig config;
    config.totalPack = 3;
    // The list is indexed by pack number, so pack 1 has the 20 maps that the full-stars test
    // relies on.
    config.mapInPack = {2, 20, 24, 24};
    GameConfigValues::Apply(config);
    // Database state is shared by the whole process, so whatever an earlier test left is dropped
    // before Init reads the new folder.
    Database::Clear();
    Database::Init();
  }
  void TearDown() override { Database::Clear(); }

  // The folder must be declared before env, which takes its path from it. Both exist before SetUp
  // runs, and on the way out the variable is restored before the folder is removed.
  TempFolder dir;
  ScopedEnv env{"LUMORA_DATA_DIR", dir.path().string()};
};

TEST_F(DatabaseTest, WinningOneMapAgainAndAgainKeepsTheBestStarsAndCountsTheGain) {
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "dat"));
  EXPECT_EQ(Database::LoadMapDataOfPack(2), 0);
  struct Case {
    int star;
    int best, wins, packStars, added;
  };
  // Wins of 2, 1 and 3 stars on one map gain 2, 0 and 1: only the rise over the best result
  // counts. The number of wins grows each time, while the pack still has one completed map.
  for (const Case& c : {Case{2, 2, 1, 2, 2}, Case{1, 2, 2, 2, 0}, Case{3, 3, 3, 3, 1}}) {
    SCOPED_TRACE(c.star);
    const auto result = Database::SaveMapData(2, 3, c.star);
    const LevelData* level = Database::GetMapData(3);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->Star, c.best);
    EXPECT_EQ(level->FinishedCount, c.wins);
    const PackData* pack = Database::GetPackData(2);
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->TotalCompletedMap, 1);
    EXPECT_EQ(pack->TotalStar, c.packStars);
    EXPECT_EQ(result.addedStar, c.added);
    EXPECT_FALSE(result.isFullStars);
  }

  // A new run reads the same progress back from the files.
  Database::Clear();
  Database::Init();
  EXPECT_EQ(Database::GetPackData(2)->TotalStar, 3);
  EXPECT_EQ(Database::LoadMapDataOfPack(2), 3);
  EXPECT_EQ(Database::GetMapData(3)->FinishedCount, 3);
  // A map that was never won has no record, so the lookup gives null instead of an empty entry.
  EXPECT_EQ(Database::GetMapData(4), nullptr);
}

TEST_F(DatabaseTest, ThePackIsFullOnceEveryMapHasThreeStars) {
  Database::LoadMapDataOfPack(1);
  for (int map = 1; map < 20; ++map) EXPECT_FALSE(Database::SaveMapData(1, map, 3).isFullStars);
  // Nineteen maps at three stars are not enough; the twentieth win brings the pack to 60 stars and
  // reports it full.
  const auto last = Database::SaveMapData(1, 20, 3);
  EXPECT_TRUE(last.isFullStars);
  EXPECT_EQ(last.addedStar, 3);
  // A weaker replay takes nothing away: the best result stays at 3, so the pack is still full and
  // the gain is 0.
  const auto again = Database::SaveMapData(1, 7, 2);
  EXPECT_TRUE(again.isFullStars);
  EXPECT_EQ(again.addedStar, 0);
}

TEST_F(DatabaseTest, ASaveForAnotherPackThanTheLoadedOneWritesThatPacksOwnMaps) {
  Database::LoadMapDataOfPack(1);
  Database::SaveMapData(1, 1, 3);
  Database::LoadMapDataOfPack(2);
  Database::SaveMapData(1, 2, 1);  // the caller forgot to load pack 1 again
  // Pack 2 is the one in memory here. Its maps must not be mixed into pack 1's file, which keeps
  // map 1 from before and gains map 2, for 3 + 1 stars.
  const LevelList pack1 = DataUtils::LoadLevelList(General::Config::LevelListPath(1));
  EXPECT_EQ(pack1.size(), 2u);
  EXPECT_TRUE(DataUtils::LoadLevelList(General::Config::LevelListPath(2)).empty());
  EXPECT_EQ(Database::GetPackData(1)->TotalStar, 4);
}

TEST_F(DatabaseTest, AFailedSaveKeepsTheNewValuesInMemoryAndTheOldFile) {
  Database::LoadMapDataOfPack(1);
  Database::SaveMapData(1, 1, 1);
  const std::string old = TestSupport::ReadAll(General::Config::PackListPath());
  // Rename over a folder fails: the pack list path is taken by a non-empty folder.
  const auto levelFile = General::Config::LevelListPath(1);
  std::filesystem::remove(levelFile);
  // The folder needs something in it, because a rename may fail or succeed differently on an empty
  // one.
  std::filesystem::create_directories(levelFile / "blocked");
  EXPECT_THROW(Database::SaveMapData(1, 1, 3), DataUtils::FileError);
  // Memory is ahead of the disk after the failure: the three stars stay available to the running
  // game although no file holds them.
  EXPECT_EQ(Database::GetMapData(1)->Star, 3);
  EXPECT_EQ(TestSupport::ReadAll(General::Config::PackListPath()), old) << "the pack list was not written either";
}

TEST_F(DatabaseTest, ADamagedPackListReadsAsNoProgressAndIsKeptAsBadOnTheNextSave) {
  Database::LoadMapDataOfPack(1);
  Database::SaveMapData(1, 1, 2);
  // Only the pack list is damaged. The level list still knows the two stars of map 1.
  TestSupport::WriteAll(General::Config::PackListPath(), "truncated");
  Database::Clear();
  {
    TestSupport::LogCapture log;
    Database::Init();
    EXPECT_TRUE(log.ErrorContains("pList"));
  }
  EXPECT_EQ(Database::GetPackData(1), nullptr);
  Database::LoadMapDataOfPack(1);
  const auto result = Database::SaveMapData(1, 2, 1);
  // The pack total is rebuilt from the level list as 2 + 1 = 3, but the gain reported is just the
  // new star, not all three.
  EXPECT_EQ(result.addedStar, 1) << "the stars won before the damage are not counted again";
  EXPECT_EQ(TestSupport::ReadAll(DataUtils::BadCopyPath(General::Config::PackListPath())), "truncated");
  EXPECT_EQ(DataUtils::LoadPackList(General::Config::PackListPath()).Find(1)->TotalStar, 3);
}

TEST_F(DatabaseTest, ADamagedLevelListNeverTakesStarsAway) {
  Database::LoadMapDataOfPack(1);
  for (int map = 1; map <= 4; ++map) Database::SaveMapData(1, map, 3);
  TestSupport::WriteAll(General::Config::LevelListPath(1), "cut");
  TestSupport::LogCapture log;
  Database::LoadMapDataOfPack(1);
  // The pack list says 12 stars while the unreadable level list leaves only the 2 just won. A
  // plain difference would be -10, so the gain is held at 0.
  EXPECT_EQ(Database::SaveMapData(1, 5, 2).addedStar, 0);
}

TEST_F(DatabaseTest, EventMapWonFirstTimeUnlocksTheNextOne) {
  const auto folder = General::Config::GetEventFolder("winter");
  for (int id = 1; id <= 2; ++id)
    DataUtils::SaveEventLevel(EventLevelData(id, 10, 20, 30, 60, {1, 2, 3}, 0), 0,
                              General::Config::GetEventDataPath(folder, id));
  Database::LoadEventPacks("winter");
  ASSERT_NE(Database::EventPack(), nullptr);
  EXPECT_EQ(Database::EventPack()->name, "winter");
  EXPECT_TRUE(Database::EventPack()->bg.empty());

  const auto first = Database::SaveMapData(Config::EventPackId, 1, 3);
  EXPECT_EQ(first.addedStar, 3);
  // Three of six possible stars are won, so the event is not full until the second map is done.
  EXPECT_FALSE(first.isFullStars);
  EXPECT_EQ(Database::EventPack()->currentMap, 2);
  const auto second = Database::SaveMapData(Config::EventPackId, 2, 3);
  EXPECT_TRUE(second.isFullStars);

  Database::LoadEventPacks("winter");
  // After the last map is won, currentMap stands one past it, at 3 for an event of two maps.
  EXPECT_EQ(Database::EventPack()->currentMap, 3);
  EXPECT_EQ(Database::EventPack()->totalStars, 6);
  EXPECT_EQ(Database::EventPack()->levels.Find(1)->finishedCount, 1);
}

TEST_F(DatabaseTest, AFailedEventSaveLeavesTheRecordSoTheNextWinGainsTheStars) {
  const auto folder = General::Config::GetEventFolder("autumn");
  for (int id = 1; id <= 2; ++id)
    DataUtils::SaveEventLevel(EventLevelData(id, 10, 20, 30, 60, {1, 2, 3}, 0), 0,
                              General::Config::GetEventDataPath(folder, id));
  // Rename over a non-empty folder fails: first the map's file, then the pack's.
  for (const auto& blocked :
       {General::Config::GetEventDataPath(folder, 1), General::Config::GetEventPackDataPath(folder)}) {
    SCOPED_TRACE(blocked.string());
    // The event is loaded before its path is blocked, so the failure comes from the save and not
    // from the load.
    Database::LoadEventPacks("autumn");
    std::filesystem::path saved = blocked;
    saved += ".saved";
    // The map file exists and has to be moved aside, whereas the pack file has not been written at
    // this point, so the check lets both cases share the code.
    if (std::filesystem::exists(blocked)) std::filesystem::rename(blocked, saved);
    std::filesystem::create_directories(blocked / "blocked");
    EXPECT_THROW(Database::SaveMapData(Config::EventPackId, 1, 3), DataUtils::FileError);
    // Unlike a normal pack, an event keeps its old record in memory when a save fails. Otherwise
    // the next win would compare with 3 stars already noted and gain nothing.
    const EventPackData& pack = *Database::EventPack();
    EXPECT_EQ(pack.levels.Find(1)->star, 0);
    EXPECT_EQ(pack.levels.Find(1)->finishedCount, 0);
    EXPECT_EQ(pack.currentMap, 1);
    EXPECT_EQ(pack.totalStars, 0);

    std::filesystem::remove_all(blocked);
    if (std::filesystem::exists(saved)) std::filesystem::rename(saved, blocked);
    EXPECT_EQ(Database::SaveMapData(Config::EventPackId, 1, 3).addedStar, 3);
    EXPECT_EQ(Database::EventPack()->currentMap, 2);
    // Back to no progress for the next case.
    DataUtils::SaveEventLevel(EventLevelData(1, 10, 20, 30, 60, {1, 2, 3}, 0), 0,
                              General::Config::GetEventDataPath(folder, 1));
    // The successful save above wrote the pack file with currentMap 2; left in place, it would
    // make the next case start from there.
    std::filesystem::remove(General::Config::GetEventPackDataPath(folder));
  }
}

TEST_F(DatabaseTest, AnEventMapInAFileNamedOtherwiseIsSavedBackToThatFile) {
  const auto folder = General::Config::GetEventFolder("spring");
  // The file is named 5 but holds map 1, so a save that built the name from the map id would
  // create 1.bytes beside it.
  DataUtils::SaveEventLevel(EventLevelData(1, 10, 20, 30, 60, {1, 2, 3}, 0), 0, folder / "5.bytes");
  // The second round loads what the first one wrote; a count of 2 at the end shows that both wins
  // reached the same file.
  for (int round = 0; round < 2; ++round) {
    Database::LoadEventPacks("spring");
    ASSERT_NE(Database::EventPack(), nullptr);
    ASSERT_NE(Database::EventPack()->levels.Find(1), nullptr);
    Database::SaveMapData(Config::EventPackId, 1, 2);
  }
  Database::LoadEventPacks("spring");
  EXPECT_EQ(Database::EventPack()->levels.Find(1)->finishedCount, 2);
  EXPECT_FALSE(std::filesystem::exists(folder / "1.bytes"));
}

TEST_F(DatabaseTest, ProgressOutOfRangeNeitherOverflowsNorTakesStarsAway) {
  LevelList levels;
  // Both ends are covered: stars are brought into 0 to 3, and a negative win count is read as 0.
  levels.Add(1, LevelData(1, INT_MIN, INT_MAX));
  levels.Add(2, LevelData(2, INT_MAX, -4));
  DataUtils::SaveLevelList(levels, General::Config::LevelListPath(1));
  PackList packs;
  packs.Add(1, PackData(1, -1, INT_MIN));
  DataUtils::SavePackList(packs, General::Config::PackListPath());
  Database::Clear();
  TestSupport::LogCapture log;
  Database::Init();
  EXPECT_EQ(Database::GetPackData(1)->TotalStar, 0);
  EXPECT_EQ(Database::GetPackData(1)->TotalCompletedMap, 0);
  Database::LoadMapDataOfPack(1);
  EXPECT_EQ(Database::GetMapData(1)->Star, 0);
  EXPECT_EQ(Database::GetMapData(2)->Star, 3);
  EXPECT_EQ(Database::GetMapData(2)->FinishedCount, 0);
  EXPECT_TRUE(log.ErrorContains("star -2147483648 is out of range, read as 0"));

  const auto result = Database::SaveMapData(1, 1, 2);
  // The pack total was read as 0 and the level list now sums to 2 + 3, so this one save gains 5.
  EXPECT_EQ(result.addedStar, 5);
  EXPECT_EQ(Database::GetMapData(1)->FinishedCount, INT_MAX) << "held at the bound instead of wrapping";
  EXPECT_EQ(Database::GetPackData(1)->TotalStar, 5);
}

TEST_F(DatabaseTest, AnEventNameThatIsNotAPlainFolderNameLoadsNothing) {
  // Names that step up, contain a separator or mean the folder itself are refused with a logged
  // error, and no folder may be created for them.
  for (const char* name : {"..", "../outside", "a/b", "."}) {
    SCOPED_TRACE(name);
    TestSupport::LogCapture log;
    Database::LoadEventPacks(name);
    EXPECT_EQ(Database::EventPack(), nullptr);
    EXPECT_FALSE(log.errors.empty());
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "outside"));
}

}  // namespace
