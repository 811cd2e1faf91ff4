#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <random>
#include <thread>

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

constexpr int Packs = 2;
constexpr int MapsPerPack = 20;

// What a player does after each won level, as fast as the disk allows: the profile's play count,
// the win's saves, the next map.
[[noreturn]] void WinForever(unsigned seed) {
  SetLogSink({});
  std::mt19937 rng(seed);
  Database::Clear();
  General::UserData user;
  user.Load();
  ReconcileStars(user);
  for (;;) {
    const int pack = 1 + int(rng() % Packs);
    const int map = 1 + int(rng() % MapsPerPack);
    user.playCount += 1;
    user.Save();
    Database::LoadMapDataOfPack(pack);
    SaveWin(user, pack, map, int(rng() % 4));
    if (pack == user.currentPack && map == user.currentMap) user.IncreaseMap();
  }
}

struct Observed {
  std::map<std::pair<int, int>, LevelData> maps;
  int playCount = 0;
};

int TempFiles(const std::filesystem::path& folder) {
  int count = 0;
  std::error_code ec;  // no folder yet when the first child died early
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    count += entry.path().filename().string().find(".tmp") != std::string::npos;
  return count;
}

// A child does a win's saves in a loop and is killed at a random moment, again and again. After
// every kill the files load whole, the next start counts every star the level lists hold exactly
// once, no counter has gone backwards and at most the dead child's temporary file is left.
TEST(WinSavesKill, AKillAtAnyMomentLosesNoStarAndCountsNoneTwice) {
  TestSupport::TempFolder dir;
  TestSupport::ScopedEnv env{"LUMORA_DATA_DIR", dir.path().string()};
  GameConfig config;
  config.mapInPack = {0, MapsPerPack, MapsPerPack};
  GameConfigValues::Apply(config);
  const char* wanted = std::getenv("LUMORA_KILLS");
  const int kills = wanted ? std::atoi(wanted) : 200;
  std::mt19937 rng(20261225);
  Observed before;
  int killedMidWin = 0;

  for (int kill = 0; kill < kills; ++kill) {
    SCOPED_TRACE(kill);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) WinForever(rng());
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 30000));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child stopped by itself";

    TestSupport::LogCapture log;
    Database::Clear();
    General::UserData user;
    ASSERT_NE(user.Load(), General::DataUtils::LoadStatus::Damaged);
    const int stars = user.currentStar;
    ReconcileStars(user);
    killedMidWin += user.currentStar != stars;

    Observed now;
    now.playCount = user.playCount;
    long long levelStars = 0;
    for (int pack = 1; pack <= Packs; ++pack)
      for (const auto& [id, level] : DataUtils::LoadLevelList(General::Config::LevelListPath(pack))) {
        now.maps[{pack, id}] = level;
        levelStars += level.Star;
      }
    ASSERT_TRUE(log.errors.empty()) << log.errors.front();
    ASSERT_EQ(user.currentStar, levelStars) << "every star of the level lists, once";
    ASSERT_EQ(Database::PackStars(), levelStars);
    ASSERT_GE(now.playCount, before.playCount);
    for (const auto& [key, old] : before.maps) {
      const auto found = now.maps.find(key);
      ASSERT_NE(found, now.maps.end()) << "map " << key.second << " of pack " << key.first << " lost its record";
      ASSERT_GE(found->second.Star, old.Star);
      ASSERT_GE(found->second.FinishedCount, old.FinishedCount);
    }
    ASSERT_LE(TempFiles(General::Config::DataFolderPath()), 1) << "only the dead child's own";
    before = std::move(now);
  }
  RecordProperty("killedMidWin", killedMidWin);
  EXPECT_GT(before.playCount, 0) << "the children got to play";
}

}  // namespace
