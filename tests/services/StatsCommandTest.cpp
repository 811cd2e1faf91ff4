/*
 * Runs the lumora-creator program as a separate process and checks the exit status and output of
 * its stats command. The analytics it reads are written by the game's own TrackingManager and
 * EventsFile, so the writing and the reading side are tested against each other.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "gameplay/ResultInfo.h"
#include "services/AnalyticsSinks.h"
#include "services/TrackingManager.h"
#include "support/TestSupport.h"

namespace {

using Mahjong::ResultInfo;
using Mahjong::TrackingManager;

// Runs lumora-creator with `args`; answers its exit status and what it printed.
std::pair<int, std::string> Creator(const std::string& args) {
  FILE* pipe = popen((std::string(LUMORA_CREATOR) + " " + args + " 2>/dev/null").c_str(), "r");
  std::string out;
  char buffer[4096];
  for (std::size_t n; pipe && (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = pipe ? pclose(pipe) : -1;
  // When the pipe cannot be opened, the status of -1 comes out as 255 here, which matches neither
  // 0 nor 2.
  return {WEXITSTATUS(status), out};
}

TEST(StatsCommand, PerMapFiguresFromTheAnalyticsFilesFurthestFromTheRatingFirst) {
  TestSupport::TempFolder folder;
  {
    auto events = std::make_unique<General::EventsFile>(folder.path());
    auto* file = &events->File();
    TrackingManager::Install(std::move(events), nullptr);
    // Map 1_3: three plays, two wins. Map 1_4: one play, one win. Map 99_1 is not shipped.
    for (int i = 0; i < 3; ++i) TrackingManager::StartLevel(1, 3, 0, i);
    TrackingManager::EndLevel(ResultInfo(1, 3, false, 3, 10.f, true, 0));
    TrackingManager::EndLevel(ResultInfo(1, 3, false, 1, 30.f, true, 1));
    TrackingManager::StartLevel(1, 4, 0, 0);
    TrackingManager::EndLevel(ResultInfo(1, 4, false, 2, 20.f, true, 0));
    TrackingManager::StartLevel(99, 1, 0, 0);
    // Another process reads this file, so the lines must be on disk first. The pointer dies with
    // the service on the next line.
    file->Flush();
    TrackingManager::Install(nullptr, nullptr);
  }
  const auto [status, out] = Creator("stats " + folder.path().string() + " --json --plays 20");
  ASSERT_EQ(status, 0) << out;
  const auto maps = nlohmann::json::parse(out);
  ASSERT_EQ(maps.size(), 3u);
  // The first maps of pack 1 are easy for the automatic player: a win rate of 1.
  EXPECT_EQ(maps[0]["level"], "1_3");
  EXPECT_EQ(maps[0]["plays"], 3);
  EXPECT_EQ(maps[0]["wins"], 2);
  // The index is the number of stars: the two wins had 3 stars and 1. Their speeds of 10 and 30
  // give the median 20 below.
  EXPECT_EQ(maps[0]["stars"], nlohmann::json::parse("[0,1,0,1]"));
  EXPECT_EQ(maps[0]["medianSpeed"], 20.0);
  // With a rated win rate of 1 the gap is 2/3 - 1, about -0.33. Map 1_4 won its only play, so its
  // gap is 0 and it comes later.
  EXPECT_NEAR(maps[0]["gap"].get<double>(), 2.0 / 3 - maps[0]["ratedWinRate"].get<double>(), 1e-9);
  EXPECT_TRUE(maps[0]["starTimes"].contains("star3"));
  EXPECT_EQ(maps[1]["level"], "1_4");
  EXPECT_EQ(maps[2]["level"], "99_1");
  EXPECT_TRUE(maps[2]["ratedWinRate"].is_null()) << "not a shipped map";

  const auto [textStatus, text] = Creator("stats " + folder.path().string() + " --plays 20");
  EXPECT_EQ(textStatus, 0);
  EXPECT_LT(text.find("1_3"), text.find("1_4"));
}

TEST(StatsCommand, FolderWithoutAnalyticsIsBadInput) {
  TestSupport::TempFolder folder;
  EXPECT_EQ(Creator("stats " + folder.path().string()).first, 2);
}

}  // namespace
