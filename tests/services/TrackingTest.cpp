/*
 * Follows tracking events from TrackingManager into two JSON-lines files, one that keeps each
 * parameter's type and one for attribution that holds the values as text. The fixture installs
 * both sinks with a fixed time, and a test sends events, flushes and reads the lines back. Further
 * tests use the file classes directly to check size limits and write failures. The last one checks
 * that Init reports its dependency check through the main-thread queue and not from inside the
 * call.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "ServicesTestSupport.h"
#include "gameplay/ResultInfo.h"
#include "services/AnalyticsSinks.h"
#include "services/TrackingManager.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

namespace {

using Mahjong::ResultInfo;
using Mahjong::TrackingManager;

// With a two-digit number the line is 27 characters, or 28 with its line break. Three fit into the
// rollover test's 100 bytes and a fourth, at 112, does not.
std::string NumberedLine(int n) { return R"({"n":)" + std::to_string(n) + R"(,"pad":"0123456789"})"; }

std::vector<nlohmann::json> ReadLines(const std::filesystem::path& path) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(path);
  // A line cut in half makes the parser throw, so broken output fails the test. A missing file
  // gives an empty list.
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

class TrackingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto events = std::make_unique<General::EventsFile>(folder.path(), [] { return 1700000000123; });
    auto attribution = std::make_unique<General::AttributionFile>(folder.path(), [] { return 1700000000123; });
    // Taken before the sinks are moved into the manager. Both pointers hold until TearDown
    // installs empty ones.
    eventsFile = &events->File();
    attributionFile = &attribution->File();
    TrackingManager::Install(std::move(events), std::move(attribution));
  }
  void TearDown() override { TrackingManager::Install(nullptr, nullptr); }

  std::vector<nlohmann::json> Events() {
    // What was logged must reach the disk before the file is opened for reading.
    eventsFile->Flush();
    return ReadLines(eventsFile->Path());
  }
  std::vector<nlohmann::json> Attribution() {
    attributionFile->Flush();
    return ReadLines(attributionFile->Path());
  }

  TestSupport::TempFolder folder;
  General::JsonLinesFile* eventsFile = nullptr;
  General::JsonLinesFile* attributionFile = nullptr;
};

TEST_F(TrackingTest, EndLevelGoesToBothFilesTypedAndAsText) {
  // The last argument is 3 and the event says 4, so a finished play is counted from one. 12.5 has
  // an exact binary form, which lets the float and the double compare equal.
  TrackingManager::EndLevel(ResultInfo(1, 2, false, 3, 12.5f, true, 3));
  EXPECT_EQ(Events().at(0), nlohmann::json::parse(R"({"t":1700000000123,"event":"end_level","params":[
      ["level_ID","text","1_2"],["stars","text","3"],["play_counter","int",4],["speed","double",12.5]]})"));
  const auto attribution = Attribution().at(0);
  EXPECT_EQ(attribution, nlohmann::json::parse(R"({"t":1700000000123,"event":"end_level",
      "values":{"level_ID":"1_2","stars":"3","play_counter":"4","speed":"12.5"}})"));
  // Reads the raw line, because a parsed JSON object sorts its keys and would hide a wrong order.
  std::ifstream in(attributionFile->Path());
  std::string raw;
  std::getline(in, raw);
  EXPECT_NE(raw.find(R"("level_ID":"1_2","stars":"3","play_counter":"4","speed":"12.5")"), std::string::npos)
      << "the text values keep the order of the parameters: " << raw;
}

TEST_F(TrackingTest, EveryEventWithItsParametersInOrder) {
  const ResultInfo result(3, 12, false, 2, 40.25f, true, 0);
  struct Case {
    std::function<void()> send;
    const char* event;
    std::vector<std::string> keys;
    std::vector<std::string> texts;
  };
  const std::vector<std::string> level = {"level_ID", "stars", "play_counter", "speed"};
  // The result was built with a play count of 0 and these events send "1", whereas StartLevel
  // sends the 0 it is given unchanged.
  const std::vector<std::string> levelTexts = {"3_12", "2", "1", "40.25"};
  // Takes the list by value, so the shared `level` and `levelTexts` stay as they are for the other
  // rows.
  auto withSession = [](std::vector<std::string> v, std::string last) {
    v.push_back(std::move(last));
    return v;
  };
  const std::vector<Case> cases = {
      {[] { TrackingManager::OpenGame(3600, 21); }, "open_game", {"time_out", "local_time"}, {"3600", "21"}},
      {[] { TrackingManager::StartLevel(3, 12, 0, 0); },
       "start_level",
       {"level_ID", "stars", "play_counter"},
       {"3_12", "0", "0"}},
      {[&] { TrackingManager::EndLevel(result); }, "end_level", level, levelTexts},
      {[&] { TrackingManager::NextLevel(result); }, "next_level", level, levelTexts},
      {[&] { TrackingManager::ReplayLevel(result); }, "replay_level", level, levelTexts},
      {[&] { TrackingManager::PauseReplayLevel(result); }, "pause_replay_level", level, levelTexts},
      {[&] { TrackingManager::HomeLevel(result, 4); }, "home_level", withSession(level, "session_count"),
       withSession(levelTexts, "4")},
      {[&] { TrackingManager::PauseHomeLevel(result, 0); }, "pause_home_level", withSession(level, "session_count"),
       withSession(levelTexts, "0")},
      {[] { TrackingManager::TrackSettings(false, 2, "3_Bamboo Breeze"); },
       "settings",
       {"music", "sfx", "theme"},
       {"3_Bamboo Breeze", "0", "2"}},
      {[] { TrackingManager::TrackRankUp("Jade"); }, "rank_up", {"rank"}, {"Jade"}},
      {[] { TrackingManager::RateUsPanel("Mahjong.RankUpPopup", 2, 5); },
       "rate_us",
       {"scenario", "counter", "star"},
       {"Mahjong.RankUpPopup", "2", "5"}},
      {[] { TrackingManager::NoRate(3); }, "no_rate", {"counter"}, {"3"}},
      {[] { TrackingManager::RateUsButton(1); }, "rate_button", {"counter"}, {"1"}},
  };
  for (const auto& c : cases) c.send();
  const auto events = Events();
  const auto attribution = Attribution();
  // All events were sent in one go, so line i of each file belongs to case i. Stopping on a wrong
  // count keeps the indexes below within range.
  ASSERT_EQ(events.size(), cases.size());
  ASSERT_EQ(attribution.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].event);
    EXPECT_EQ(events[i]["event"], cases[i].event);
    EXPECT_EQ(attribution[i]["event"], cases[i].event);
    std::vector<std::string> keys, texts;
    for (const auto& p : events[i]["params"]) keys.push_back(p[0]);
    EXPECT_EQ(keys, cases[i].keys);
    // Looked up by key, since the parsed object has lost the order in which the texts were
    // written.
    for (const auto& key : cases[i].keys) texts.push_back(attribution[i]["values"][key]);
    EXPECT_EQ(texts, cases[i].texts);
  }
  // Integers stay integers in the typed sink.
  EXPECT_EQ(events[0]["params"][0], nlohmann::json::parse(R"(["time_out","int",3600])"));
  // Index 10 is the rate_us row of the table, so a row put in before it means changing this
  // number.
  EXPECT_EQ(events[10]["params"][1], nlohmann::json::parse(R"(["counter","int",2])"));
}

TEST(AnalyticsFiles, FloatTextIsTheFloatsOwnShortestForm) {
  TrackingManager::Event e;
  // 12.3f widened to a double is about 12.3000002. The text must come from the float itself to
  // read "12.3", while the typed value keeps the widened number.
  e.Float("speed", 12.3f);
  EXPECT_EQ(e.texts.at(0).second, "12.3");
  EXPECT_EQ(std::get<double>(e.parameters.at(0).value), double(12.3f));
}

TEST(AnalyticsFiles, RolloverKeepsOneOlderFileAndLosesNoRecentLine) {
  TestSupport::TempFolder folder;
  const auto path = folder.path() / "analytics" / "a.jsonl";
  {
    // The inner block destroys the file object before the files are read, so that all 20 lines
    // have been written by then.
    General::JsonLinesFile file(path, 100);
    for (int i = 0; i < 20; ++i) file.Append(NumberedLine(i));
  }
  const auto current = ReadLines(path);
  const auto older = ReadLines(std::filesystem::path(path.string() + ".1"));
  // Twenty lines at about three to a file force several rollovers, so this shows that older files
  // are dropped and not numbered on.
  EXPECT_FALSE(std::filesystem::exists(path.string() + ".2"));
  EXPECT_LE(std::filesystem::file_size(path), 100u);
  EXPECT_LE(std::filesystem::file_size(path.string() + ".1"), 100u);
  ASSERT_FALSE(current.empty());
  ASSERT_FALSE(older.empty());
  EXPECT_EQ(current.back()["n"], 19);
  // The two files hold the newest lines without a gap.
  EXPECT_EQ(older.back()["n"].get<int>() + 1, current.front()["n"].get<int>());
}

TEST(AnalyticsFiles, UnwritableFileIsLoggedOnceAndTheGameGoesOn) {
  TestSupport::TempFolder folder;
  TestSupport::LogCapture log;
  // A folder with the file's own name makes opening it for appending fail.
  std::filesystem::create_directories(folder.path() / "analytics" / "events.jsonl");  // a folder in the way
  {
    General::EventsFile events(folder.path());
    events.LogEvent("open_game", {});
    events.LogEvent("open_game", {});
    events.File().Flush();
  }
  // Two events were lost but just one error may be logged, or a full disk would flood the log.
  EXPECT_EQ(log.errors.size(), 1u);
  EXPECT_TRUE(log.ErrorContains("cannot append"));
}

TEST(TrackingInit, DependencyCheckAnswersInALaterFrame) {
  ServicesTest::DrainMainThread();
  TestSupport::LogCapture log;
  struct Case {
    std::string status;
    bool available;
  };
  for (const auto& c : {Case{"Available", true}, Case{"UnavailableMissing", false}}) {
    SCOPED_TRACE(c.status);
    // The check refers to this round's case, so it must be replaced before that case is gone: by
    // the next round, or by the reset after the loop.
    TrackingManager::SetDependencyCheck([&] { return c.status; });
    std::optional<bool> answer;
    TrackingManager::Init([&](bool ok) { answer = ok; });
    // Nothing has pumped the queue yet, so an answer here would mean that Init called back
    // directly.
    EXPECT_FALSE(answer);
    ServicesTest::DrainMainThread();
    EXPECT_EQ(answer, c.available);
  }
  EXPECT_TRUE(log.ErrorContains("UnavailableMissing"));
  // Removes the scripted check, so the last part gets the answer that applies when the environment
  // variable is not set either.
  TrackingManager::SetDependencyCheck(nullptr);
  TestSupport::ScopedEnv env("LUMORA_ANALYTICS_DEPENDENCIES", std::nullopt);
  std::optional<bool> answer;
  TrackingManager::Init([&](bool ok) { answer = ok; });
  ServicesTest::DrainMainThread();
  EXPECT_EQ(answer, true) << "available unless configured otherwise";
}

}  // namespace
