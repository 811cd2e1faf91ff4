// The whole app in one process on small packs of the test's own: boot, home, levels won through
// the result popup, the end of the content, the daily challenge and its wait, saves that fail.
#include <fstream>
#include <nlohmann/json.hpp>

#include "LevelFixture.h"
#include "app/LandingScreen.h"
#include "app/LevelErrorPopup.h"
#include "app/MainManager.h"
#include "app/MessagePopup.h"
#include "app/PackSelectionScreen.h"
#include "app/TotalStarProgressUI.h"
#include "app/TutorialFollower.h"
#include "app/WaitingDailyPopup.h"
#include "app/WinningPopup.h"
#include "data/DataPaths.h"
#include "data/Database.h"
#include "data/GameConfig.h"
#include "data/KeyValueStore.h"
#include "data/ProgressData.h"
#include "data/RequiredResource.h"
#include "gameplay/GameManager.h"
#include "gameplay/TutorialManager.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "services/AnalyticsSinks.h"
#include "services/TimeManager.h"
#include "services/TrackingManager.h"
#include "support/TileRecords.h"

namespace TestSupport {
namespace {

std::int64_t clockShift = 0;
General::UnixTime TestNow() { return General::SystemNow() + std::chrono::seconds(clockShift); }

TestMap OnePair() {
  TestMap m;
  m.tiles = {Rec(0, 0, 0, 3), Rec(2, 0, 0, 3)};
  return m;
}

class MainFlowTest : public ::testing::Test {
 protected:
  // Two packs: pack 1 of two maps, pack 2 of one map (the last shipped one).
  void SetUp() override {
    if (!fs::exists(GeneratedAssets() / "Tilesets")) GTEST_SKIP() << "the generated tile sets are missing";
    scratch = std::make_unique<TempFolder>("lumora-mainflow");
    assets = scratch->path();
    MakeAssets(assets, {{1, {{1, OnePair()}, {2, OnePair()}}}, {2, {{1, OnePair()}}}});
    data = assets / "data";
    setenv("LUMORA_ASSETS", assets.c_str(), 1);
    setenv("LUMORA_DATA_DIR", data.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // No ad ever loads unless a test says otherwise: the flow runs as with no ad service.
    WriteAds(R"({"banner":{"failLoads":-1},"interstitial":{"failLoads":-1},"rewarded":{"failLoads":-1}})");
    // The sinks of the process write into this test's folder.
    TrackingManager::Install(std::make_unique<General::EventsFile>(data),
                             std::make_unique<General::AttributionFile>(data));
    shipped = GameConfig::Parse(Resources::LoadRequiredText(GameConfigValues::AssetPath), "GameConfig");
    GameConfig small = shipped;
    small.totalPack = 2;
    small.mapInPack = {0, 2, 1};
    GameConfigValues::Apply(small);
    clockShift = 0;
    General::TimeManager::SetClock(TestNow);
  }
  void TearDown() override {
    manager = nullptr;
    engine.reset();
    user.reset();
    Database::Clear();
    TrackingManager::Install(nullptr, nullptr);
    GameConfigValues::Apply(shipped);
    General::TimeManager::SetClock(General::SystemNow);
    unsetenv("LUMORA_ASSETS");
    unsetenv("LUMORA_DATA_DIR");
    scratch.reset();
  }

  void WriteAds(const std::string& script) {
    fs::create_directories(data);
    std::ofstream(data / "ads.json") << script;
  }

  // A run of the app, as a start of the program: a new engine and profile on the same folder.
  void Boot() {
    manager = nullptr;
    player = nullptr;
    engine.reset();
    Database::Clear();
    user = std::make_unique<General::UserData>(TestNow);
    Platform::EngineConfig c;
    c.backend = Platform::Backend::Null;
    c.audio = false;
    c.vsync = false;
    engine = std::make_unique<Platform::Engine>(c);
    Utils::Rand().Seed(3);
    MainManager::Options o;
    o.seed = 9;
    manager = &MainManager::Create(*engine, *user, o);
    engine->Step();
  }

  bool RunUntil(const std::function<bool()>& done, float seconds = 30) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    for (int i = 0; i < static_cast<int>(seconds * 60);) {
      if (done()) return true;
      const bool dealing = manager->Flow() && manager->Flow()->Manager().Dealing();
      engine->Step();
      if (!dealing) ++i;
      if (std::chrono::steady_clock::now() > giveUp) break;
    }
    return done();
  }
  bool Top(const std::string& name, float seconds = 10) {
    return RunUntil([&] { return manager->TopName() == name; }, seconds);
  }

  Platform::GameObject* FindActive(Platform::GameObject& o, const std::string& name) {
    if (!o.ActiveInHierarchy()) return nullptr;
    if (o.Name() == name && o.GetComponent<Platform::Button>()) return &o;
    for (Platform::Transform* child : o.transform().Children())
      if (auto* found = FindActive(child->gameObject(), name)) return found;
    return nullptr;
  }
  Platform::Button* Shown(const std::string& name) {
    for (Platform::Canvas* canvas : engine->scene().Canvases())
      if (auto* o = FindActive(canvas->gameObject(), name)) return o->GetComponent<Platform::Button>();
    return nullptr;
  }
  // Presses the shown button of that name, as a tap would (waiting a moment for it to come).
  bool Press(const std::string& name) {
    if (!RunUntil([&] { return Shown(name) && Shown(name)->IsInteractable(); }, 2)) {
      ADD_FAILURE() << "no shown button " << name << " on " << manager->TopName();
      return false;
    }
    Shown(name)->Click();
    engine->StepFrames(8);  // the press-to-action delay
    return true;
  }
  // Plays the level in play to its win with the hint's taps.
  bool Win() {
    auto* flow = manager->Flow();
    if (!player) {
      player = &engine->scene()
                    .CreateObject("Autoplayer")
                    .AddComponent<Autoplayer>(flow->Manager(), flow->Ui(), flow->Camera());
      engine->scene().CreateObject("TutorialFollower").AddComponent<TutorialFollower>(flow->Tutorial());
    }
    player->enabled = true;
    const int before = manager->Wins();
    if (!RunUntil([&] { return manager->Wins() > before; }, 60)) return false;
    RunUntil([&] { return !flow->Tutorial().IsActive(); }, 10);  // a note the win brings up
    return Top("WinningPopup");
  }

  std::unique_ptr<TempFolder> scratch;
  fs::path assets, data;
  GameConfig shipped;
  std::unique_ptr<General::UserData> user;
  std::unique_ptr<Platform::Engine> engine;
  MainManager* manager = nullptr;
  Autoplayer* player = nullptr;
};

TEST_F(MainFlowTest, FromTheFirstStartThroughTheLastPackWithProgressThatLasts) {
  Boot();
  EXPECT_EQ(manager->TopName(), "LandingScreen");
  ASSERT_TRUE(Top("PackSelectionScreen", 5));
  ASSERT_NE(Shown("pack-2"), nullptr);
  EXPECT_FALSE(Shown("pack-2")->IsInteractable()) << "a pack not reached yet is locked";
  ASSERT_TRUE(Press("pack-1"));
  ASSERT_TRUE(Press("map-1"));
  ASSERT_TRUE(Top("GamePlayScreen"));
  ASSERT_TRUE(Win());
  ASSERT_TRUE(Press("next"));
  ASSERT_TRUE(Top("GamePlayScreen"));
  EXPECT_EQ(manager->Flow()->MapId(), 2);
  ASSERT_TRUE(Win());
  // The pack's last map moves the player to the next pack; Next goes home to say so, and the
  // pack with three stars everywhere earns the all-stars popup after it.
  EXPECT_EQ(user->currentPack, 2);
  ASSERT_TRUE(Press("next"));
  ASSERT_TRUE(Top("CompletingPackPopup"));
  ASSERT_TRUE(Press("close"));
  ASSERT_TRUE(Top("CollectAllStarsPopup"));
  ASSERT_TRUE(Press("close"));
  ASSERT_TRUE(Top("PackSelectionScreen"));
  EXPECT_EQ(manager->Home()->StarBar().StarsShown(), "\u2605 6/9");

  // A restart finds the stars, the pack list and the current pack.
  Boot();
  ASSERT_TRUE(Top("PackSelectionScreen", 5));
  EXPECT_EQ(user->currentStar, 6);
  EXPECT_EQ(user->currentPack, 2);
  ASSERT_TRUE(Press("pack-2"));
  ASSERT_TRUE(Press("map-1"));
  ASSERT_TRUE(Win());
  // The last map of the last pack: the profile stays on it, and the player is told it is all done.
  EXPECT_EQ(user->currentPack, 2);
  EXPECT_EQ(user->currentMap, 1);
  ASSERT_TRUE(Press("next"));
  ASSERT_TRUE(Top("CompletingPackPopup"));
  auto* done = manager->Flow()->Ui().GetPopup<CompletingPackPopup>();
  EXPECT_EQ(done->TitleShown(), "Every pack complete!");
  // The daily challenge draws only maps that exist.
  for (int i = 0; i < 200; ++i) {
    const auto [pack, map] = MainManager::GetRandomMap(user->currentPack, user->currentMap, Utils::Rand());
    ASSERT_GE(map, 1);
    ASSERT_LE(map, GameConfigValues::GetTotalMapInPack(pack)) << pack;
  }
}

TEST_F(MainFlowTest, TheDailyChallengeUntilItsPlaysRunOutAndAgainTheNextDay) {
  Boot();
  user->seeSelectTutorial = true;  // the home hints would lead to pack 1's first map
  ASSERT_TRUE(Top("PackSelectionScreen", 5));
  EXPECT_EQ(manager->Home()->DailyCountShown(), "Plays left today 3");
  ASSERT_TRUE(Press("daily"));
  for (int play = 1; play <= 3; ++play) {
    ASSERT_TRUE(Top("GamePlayScreen")) << play;
    ASSERT_TRUE(Win()) << play;
    EXPECT_EQ(user->currentDailyLeft, 3 - play);
    ASSERT_TRUE(Press("next"));
  }
  // Out of plays: Next goes home to the pack list; the nine stars won reach the next rank first,
  // then the wait popup counts down to midnight.
  ASSERT_TRUE(Top("RankUpPopup")) << manager->TopName();
  EXPECT_EQ(manager->Flow()->Ui().GetPopup<RankUpPopup>()->BodyShown(), "Your new rank\nTile Apprentice");
  ASSERT_TRUE(Press("close"));
  ASSERT_TRUE(Top("WaitingDailyPopup")) << manager->TopName();
  auto* wait = manager->Flow()->Ui().GetPopup<WaitingDailyPopup>();
  EXPECT_NEAR(wait->TimeLeft(), General::TimeManager::GetSecondsToTomorrow(), 2);
  EXPECT_TRUE(manager->Home()->OnPackPage());
  // No video is ready: the watch button closes the popup and gives nothing.
  ASSERT_TRUE(Press("watch"));
  ASSERT_TRUE(Top("PackSelectionScreen"));
  ASSERT_TRUE(Press("daily"));
  ASSERT_TRUE(Top("WaitingDailyPopup"));
  ASSERT_TRUE(Press("close"));
  ASSERT_TRUE(Top("PackSelectionScreen"));
  clockShift += 86400;
  ASSERT_TRUE(RunUntil([&] { return user->currentDailyLeft == 3; }, 3));
  ASSERT_TRUE(Press("daily"));
  ASSERT_TRUE(Top("GamePlayScreen"));
  // Each daily win added its stars to the total; no map record changed.
  EXPECT_EQ(user->currentStar, 9);
  Database::LoadMapDataOfPack(1);
  EXPECT_EQ(Database::GetMapData(1), nullptr);
}

TEST_F(MainFlowTest, SavesThatFailDoNotStopTheGame) {
  // The profile's place is taken by a folder: every profile save fails.
  fs::create_directories(data / "dat" / "data");
  Boot();
  ASSERT_TRUE(Top("PackSelectionScreen", 5));
  ASSERT_TRUE(Press("pack-1"));
  ASSERT_TRUE(Press("map-1"));
  ASSERT_TRUE(Win());
  EXPECT_EQ(user->currentStar, 3);  // kept in memory
  EXPECT_TRUE(fs::is_directory(data / "dat" / "data"));
}

TEST_F(MainFlowTest, AnUnreadableLevelListStillPlaysAndShowsTheResult) {
  // The level list's place is taken by a folder: every save of pack 1's progress fails.
  fs::create_directories(data / "dat" / "p1");
  Boot();
  ASSERT_TRUE(Top("PackSelectionScreen", 5));
  ASSERT_TRUE(Press("pack-1"));
  ASSERT_TRUE(Press("map-1"));
  ASSERT_TRUE(Win());
  // Its record cannot be kept, so the stars cannot be weighed against a best: none are added.
  EXPECT_EQ(user->currentStar, 0);
  EXPECT_EQ(user->currentMap, 2);
  ASSERT_TRUE(Press("home"));
  ASSERT_TRUE(Top("PackSelectionScreen"));
}

TEST_F(MainFlowTest, ADamagedProfileIsKeptAsBadAndAFreshOneIsUsed) {
  fs::create_directories(data / "dat");
  {
    std::ofstream f(data / "dat" / "data", std::ios::binary);
    f << "not a profile at all";
  }
  Boot();
  ASSERT_TRUE(Top("PackSelectionScreen", 5));
  EXPECT_EQ(user->currentStar, 0);
  EXPECT_TRUE(fs::exists(data / "dat" / "data.bad"));
  General::UserData reread;
  EXPECT_EQ(reread.Load(), General::DataUtils::LoadStatus::Loaded);
  EXPECT_EQ(reread.openGameCount, 1);
}

// A kill during a win's saves leaves the files that did not reach the disk as they were before
// it: the next start counts the win's stars once.
TEST_F(MainFlowTest, AWinCutShortByAKillIsCountedOnceAtTheNextStart) {
  const fs::path levelList = General::Config::LevelListPath(1);
  const fs::path packList = General::Config::PackListPath();
  const fs::path profile = General::Config::LocalDataPath();
  struct Case {
    const char* cutAfter;
    std::vector<fs::path> kept;  // files whose new content reached the disk
  };
  for (const Case& c : {Case{"the level list", {levelList}}, Case{"the pack list", {levelList, packList}}}) {
    SCOPED_TRACE(c.cutAfter);
    fs::remove_all(data / "dat");
    Boot();
    ASSERT_TRUE(Top("PackSelectionScreen", 5));
    ASSERT_TRUE(Press("pack-1"));
    ASSERT_TRUE(Press("map-1"));
    std::map<fs::path, std::optional<std::string>> before;
    for (const auto& file : {levelList, packList, profile})
      before[file] = fs::exists(file) ? std::optional(ReadAll(file)) : std::nullopt;
    ASSERT_TRUE(Win());
    ASSERT_EQ(user->currentStar, 3);
    for (const auto& [file, old] : before) {
      if (std::find(c.kept.begin(), c.kept.end(), file) != c.kept.end()) continue;
      if (old)
        WriteAll(file, *old);
      else
        fs::remove(file);
    }
    Boot();
    ASSERT_TRUE(Top("PackSelectionScreen", 5));
    EXPECT_EQ(user->currentStar, 3);
    Boot();
    EXPECT_EQ(user->currentStar, 3) << "counted once";
  }
}

// The events of the analytics file, each as its name and first parameter's value.
std::vector<std::string> Events(const fs::path& file) {
  std::vector<std::string> events;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    const auto j = nlohmann::json::parse(line);
    std::string first;
    if (j.contains("params") && !j["params"].empty()) first = j["params"][0][2].dump();
    if (j.contains("values") && !j["values"].empty()) first = j["values"].begin()->dump();
    events.push_back(j["event"].get<std::string>() + " " + first);
  }
  return events;
}

// The bar runs over its time but never ahead of the building, and the page stays until the game
// says the player may go on.
TEST(LandingScreenTest, TheBarFollowsTheBuildingAndThePageWaitsForTheGame) {
  Platform::EngineConfig c;
  c.backend = Platform::Backend::Null;
  c.audio = false;
  Platform::Engine engine(c);
  LandingScreen& landing = LandingScreen::Build(engine.scene());
  bool gameReady = false;
  landing.readyToLeave = [&] { return gameReady; };
  const auto barWidth = [&] {
    return engine.scene().Find("Bar")->GetComponent<Platform::RectTransform>()->SizeDelta().x;
  };
  landing.SetProgress(0.25f);
  engine.StepSeconds(3);
  EXPECT_NEAR(barWidth(), 50 + (landing.barWidth - 50) * 0.25f, 0.5f);
  EXPECT_TRUE(landing.Showing());
  landing.SetProgress(1);
  engine.StepSeconds(1);
  EXPECT_NEAR(barWidth(), landing.barWidth, 0.5f);
  EXPECT_TRUE(landing.Showing()) << "built, but the home screen is not up yet";
  gameReady = true;
  engine.StepFrames(2);
  EXPECT_FALSE(landing.Showing());
}

TEST_F(MainFlowTest, ThePauseButtonTakesNoTapUntilTheLevelIsSetUp) {
  Boot();
  user->seeSelectTutorial = user->isTutorial1 = user->isTutorial2 = true;
  ASSERT_TRUE(Top("PackSelectionScreen", 5));
  ASSERT_TRUE(Press("pack-1"));
  ASSERT_TRUE(Press("map-1"));
  ASSERT_TRUE(Top("GamePlayScreen"));
  GameManager& game = manager->Flow()->Manager();
  ASSERT_FALSE(game.IsReady()) << "the tiles are still dealt or falling";
  engine->Step();
  Platform::Button* pause = Shown("pause");
  ASSERT_NE(pause, nullptr);
  ASSERT_FALSE(pause->IsInteractable());
  // A press meanwhile (a tap, or Return on the focused button) is not kept for later either: the
  // level starts and plays, with no pause screen over it.
  pause->Click();
  ASSERT_TRUE(RunUntil([&] { return game.IsReady(); }));
  engine->StepFrames(10);
  EXPECT_EQ(manager->TopName(), "GamePlayScreen");
  EXPECT_TRUE(game.IsPlaying());
  ASSERT_TRUE(Press("pause"));
  EXPECT_EQ(manager->TopName(), "PauseScreen");
  EXPECT_FALSE(game.IsPlaying());
}

TEST_F(MainFlowTest, TheFlowSendsItsEventsAndTheRankUpAsksForARatingOnce) {
  GameConfig config = shipped;
  config.totalPack = 2;
  config.mapInPack = {0, 2, 1};
  config.rateUsLv = 2;
  GameConfigValues::Apply(config);
  Boot();
  user->seeSelectTutorial = true;  // the home hints would hold the pack list
  ASSERT_TRUE(Top("PackSelectionScreen", 5));
  ASSERT_TRUE(Press("pack-1"));
  ASSERT_TRUE(Press("map-1"));
  ASSERT_TRUE(Win());
  ASSERT_TRUE(Press("replay"));
  ASSERT_TRUE(Win());
  player->enabled = false;  // map 2 is left before its one pair is matched
  ASSERT_TRUE(Press("next"));
  ASSERT_TRUE(Top("GamePlayScreen"));
  ASSERT_TRUE(Press("pause"));
  ASSERT_TRUE(Press("home"));
  ASSERT_TRUE(Press("daily"));
  ASSERT_TRUE(Win());
  ASSERT_TRUE(Press("next"));
  ASSERT_TRUE(Win());
  ASSERT_TRUE(Press("home"));
  // Three stars from map 1 and six from the daily challenge: the second rank, and its rating popup.
  ASSERT_TRUE(Top("RankUpPopup")) << manager->TopName();
  ASSERT_TRUE(Press("close"));
  ASSERT_TRUE(Top("RatingPopup")) << manager->TopName();
  ASSERT_TRUE(Press("close"));
  ASSERT_TRUE(Top("PackSelectionScreen"));
  EXPECT_FALSE(RunUntil([&] { return manager->TopName() == "RatingPopup"; }, 3));
  EXPECT_EQ(user->rateCount, 1);
  // The settings page closed without a change sends nothing; with the sound turned off it says so.
  ASSERT_TRUE(Press("settings"));
  ASSERT_TRUE(Press("back"));
  ASSERT_TRUE(Press("settings"));
  ASSERT_TRUE(Press("sound"));
  ASSERT_TRUE(Press("back"));
  ASSERT_TRUE(Top("PackSelectionScreen"));
  // The daily challenge's maps are drawn: only their events' names are compared.
  const std::vector<std::string> expected = {"start_level \"1_1\"",
                                             "end_level \"1_1\"",
                                             "replay_level \"1_1\"",
                                             "start_level \"1_1\"",
                                             "end_level \"1_1\"",
                                             "next_level \"1_1\"",
                                             "start_level \"1_2\"",
                                             "pause_home_level \"1_2\"",
                                             "start_level",
                                             "end_level",
                                             "next_level",
                                             "start_level",
                                             "end_level",
                                             "home_level",
                                             "rank_up \"Tile Apprentice\"",
                                             "no_rate 1",
                                             "settings \"1_Classic\""};
  const auto sent = [&](const char* sink, bool texts) {
    std::vector<std::string> events;
    RunUntil([&] { return (events = Events(data / "analytics" / sink)).size() >= expected.size(); }, 3);
    for (size_t i = 0; i < events.size() && i < expected.size(); ++i)
      if (expected[i].find(' ') == std::string::npos) events[i].resize(events[i].find(' '));
    std::vector<std::string> want = expected;
    if (texts) want.end()[-2] = "no_rate \"1\"";  // every value of the text sink is text
    return events == want ? ::testing::AssertionSuccess()
                          : ::testing::AssertionFailure() << sink << ": " << ::testing::PrintToString(events);
  };
  EXPECT_TRUE(sent("events.jsonl", false));
  EXPECT_TRUE(sent("attribution.jsonl", true));
}

// Every ready offer shows an interstitial; the level started or resumed under it keeps its clock
// until it is closed.
TEST_F(MainFlowTest, AnInterstitialHoldsTheClockOfALevelThatStartsOrResumesUnderIt) {
  WriteAds(R"({"banner":{"failLoads":-1},"rewarded":{"failLoads":-1}})");
  KeyValueStore(KeyValueStore::DefaultPath()).SetInt("config_inter_ad_interval", 0);
  user = std::make_unique<General::UserData>(TestNow);
  user->currentPack = 2;
  user->seeSelectTutorial = true;  // the home hints would lead to pack 1's first map
  user->Save();
  Boot();
  ASSERT_TRUE(Top("PackSelectionScreen", 5));
  ASSERT_TRUE(Press("pack-2"));
  ASSERT_TRUE(Press("map-1"));
  auto& game = manager->Flow()->Manager();
  const auto heldUnderTheCard = [&] {
    if (!Top("InterstitialAd", 2)) return ::testing::AssertionFailure() << "no card: " << manager->TopName();
    RunUntil([&] { return game.IsReady(); }, 10);
    const float left = manager->Flow()->Screen().Info().CurrentScore();
    RunUntil([] { return false; }, 2);
    if (game.IsPlaying() || manager->Flow()->Screen().Info().CurrentScore() != left)
      return ::testing::AssertionFailure() << "the clock ran under the card";
    return ::testing::AssertionSuccess();
  };
  EXPECT_TRUE(heldUnderTheCard());
  ASSERT_TRUE(Press("close"));
  ASSERT_TRUE(RunUntil([&] { return game.IsPlaying(); }, 1));
  const float left = manager->Flow()->Screen().Info().CurrentScore();
  RunUntil([] { return false; }, 1);
  EXPECT_LT(manager->Flow()->Screen().Info().CurrentScore(), left) << "the clock runs again";

  RunUntil([] { return false; }, 1);  // the next interstitial loads
  ASSERT_TRUE(Press("pause"));
  ASSERT_TRUE(Press("resume"));
  EXPECT_TRUE(heldUnderTheCard());
  ASSERT_TRUE(Press("close"));
  EXPECT_TRUE(RunUntil([&] { return game.IsPlaying(); }, 1));
}

}  // namespace
}  // namespace TestSupport
