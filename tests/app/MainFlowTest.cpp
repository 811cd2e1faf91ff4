// The whole app in one process on small packs of the test's own: boot, home, levels won through
// the result popup, the end of the content, the daily challenge and its wait, saves that fail.
#include <fstream>

#include "LevelFixture.h"
#include "app/LevelErrorPopup.h"
#include "app/MainManager.h"
#include "app/MessagePopup.h"
#include "app/PackSelectionScreen.h"
#include "app/TotalStarProgressUI.h"
#include "app/TutorialFollower.h"
#include "app/WaitingDailyPopup.h"
#include "app/WinningPopup.h"
#include "data/Database.h"
#include "data/GameConfig.h"
#include "data/ProgressData.h"
#include "data/RequiredResource.h"
#include "gameplay/TutorialManager.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/Transform.h"
#include "services/TimeManager.h"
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
    GameConfigValues::Apply(shipped);
    General::TimeManager::SetClock(General::SystemNow);
    unsetenv("LUMORA_ASSETS");
    unsetenv("LUMORA_DATA_DIR");
    scratch.reset();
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

}  // namespace
}  // namespace TestSupport
