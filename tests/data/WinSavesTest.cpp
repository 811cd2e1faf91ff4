#include <gtest/gtest.h>

#include "data/DataPaths.h"
#include "data/Database.h"
#include "data/GameConfig.h"
#include "data/ProgressFile.h"
#include "data/UserData.h"
#include "data/WinSaves.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

namespace {

using namespace Mahjong;
using TestSupport::ScopedEnv;
using TestSupport::TempFolder;

class WinSavesTest : public testing::Test {
 protected:
  void SetUp() override {
    GameConfig config;
    config.mapInPack = {0, 20, 20};
    GameConfigValues::Apply(config);
    Database::Clear();
  }
  void TearDown() override { Database::Clear(); }

  // A new run: the database and the profile read back from the files, then reconciled.
  General::UserData Restart(int* added = nullptr) {
    Database::Clear();
    General::UserData user;
    user.Load();
    const int credited = ReconcileStars(user);
    if (added) *added = credited;
    return user;
  }

  TempFolder dir;
  ScopedEnv env{"LUMORA_DATA_DIR", dir.path().string()};
};

TEST_F(WinSavesTest, AWinIsCountedInTheProfileWithTheStarsItNowHolds) {
  General::UserData user = Restart();
  EXPECT_EQ(SaveWin(user, 1, 1, 2).addedStar, 2);
  EXPECT_EQ(SaveWin(user, 1, 1, 3).addedStar, 1);
  EXPECT_EQ(SaveWin(user, 2, 4, 1).addedStar, 1);
  EXPECT_EQ(user.currentStar, 4);
  EXPECT_EQ(user.GetAddedStar(), 4);
  int added = -1;
  General::UserData again = Restart(&added);
  EXPECT_EQ(added, 0);
  EXPECT_EQ(again.currentStar, 4);
  EXPECT_EQ(again.countedStars, 4);
}

// Each step of a win's saves, the ones after it cut off by a kill: the next start counts the
// stars the files hold, once.
TEST_F(WinSavesTest, ASaveCutShortAfterAnyFileIsCountedOnceAtTheNextStart) {
  General::UserData user = Restart();
  SaveWin(user, 1, 1, 1);
  const auto levelList = General::Config::LevelListPath(1);
  const auto packList = General::Config::PackListPath();
  const auto profile = General::Config::LocalDataPath();
  struct Case {
    const char* cutAfter;
    std::vector<std::filesystem::path> kept;  // files whose new content reached the disk
  };
  for (const Case& c : {Case{"the level list", {levelList}}, Case{"the pack list", {levelList, packList}},
                        Case{"the profile", {levelList, packList, profile}}}) {
    SCOPED_TRACE(c.cutAfter);
    std::map<std::filesystem::path, std::string> before;
    for (const auto& f : {levelList, packList, profile}) before[f] = TestSupport::ReadAll(f);
    const int starsBefore = Restart().currentStar;
    General::UserData playing = Restart();
    SaveWin(playing, 1, 2 + int(before.size() + c.kept.size()), 3);
    for (const auto& [file, old] : before)
      if (std::find(c.kept.begin(), c.kept.end(), file) == c.kept.end()) TestSupport::WriteAll(file, old);
    General::UserData next = Restart();
    EXPECT_EQ(next.currentStar, starsBefore + 3);
    EXPECT_EQ(Restart().currentStar, starsBefore + 3) << "counted once";
    EXPECT_EQ(Database::GetPackData(1)->TotalStar, next.currentStar);
  }
}

TEST_F(WinSavesTest, AProfileOfAnOlderBuildKeepsItsTotalAndALostProfileGetsThePackStarsBack) {
  PackList packs;
  packs.Add(1, PackData(1, 3, 7));
  std::filesystem::create_directories(General::Config::DataFolderPath());
  DataUtils::SavePackList(packs, General::Config::PackListPath());
  General::UserData old;
  old.currentStar = 12;  // seven from pack 1, five from daily challenges
  old.countedStars = -1;
  old.Save();
  EXPECT_EQ(Restart().currentStar, 12);
  EXPECT_EQ(Restart().countedStars, 7);

  TestSupport::WriteAll(General::Config::LocalDataPath(), "damaged");
  TestSupport::LogCapture log;
  int added = 0;
  EXPECT_EQ(Restart(&added).currentStar, 7);
  EXPECT_EQ(added, 7);
}

// A write that fails is reported; the profile in memory counts what the pack records in memory
// hold, so a later save writes both alike and nothing is lost or counted twice.
TEST_F(WinSavesTest, AFailedWriteIsReportedAndTheMemoryStaysConsistentWithTheNextSave) {
  General::UserData user = Restart();
  SaveWin(user, 1, 1, 1);
  const auto packList = General::Config::PackListPath();
  std::filesystem::remove(packList);
  std::filesystem::create_directory(packList);  // the pack list cannot be replaced
  const WinSaveResult failed = SaveWin(user, 1, 2, 3);
  EXPECT_FALSE(failed.error.empty());
  EXPECT_EQ(failed.addedStar, 3);
  EXPECT_EQ(user.currentStar, 4);
  std::filesystem::remove(packList);
  const WinSaveResult saved = SaveWin(user, 1, 3, 2);
  EXPECT_TRUE(saved.error.empty()) << saved.error;
  EXPECT_EQ(saved.addedStar, 2);
  EXPECT_EQ(Restart().currentStar, 6);
}

}  // namespace
