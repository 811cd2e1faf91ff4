// The gameplay screen's panels: clock text, star icons, the table tap without a banner, the
// free-tile lamp, and the developers' panel.
#include "app/LevelFixture.h"

#include <set>
#include <string>

#include "app/BaseUIMain.h"
#include "app/CheatingPopup.h"
#include "app/HelpPanelUI.h"
#include "app/PlayInfoPanelUI.h"
#include "data/GameConfig.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/TextInput.h"

namespace TestSupport {
namespace {

TEST(PlayInfoPanelUI, ClockText) {
  struct Case {
    float seconds;
    const char* text;
  };
  for (const Case& c :
       {Case{59.6f, "1:00"}, Case{5, "0:05"}, Case{3599.6f, "0:00"}, Case{0, "0:00"}, Case{125.2f, "2:05"}})
    EXPECT_EQ(PlayInfoPanelUI::ClockText(c.seconds), c.text) << c.seconds;
}

class PanelsTest : public LevelFixture {};

TEST_F(PanelsTest, StarsFollowTheClockAndATableTapWithoutBannerChangesNothing) {
  TestMap m;
  for (int i = 0; i < 4; ++i) m.tiles.push_back(Rec(2 * i, 0, 0, i / 2));
  m.max = 100;  // stars at 20, 50 and 80 seconds
  Start("panels", {{7, {{1, m}}}});
  ASSERT_TRUE(StartLevel(7, 1));
  auto* panel = engine->scene().Find("Header")->GetComponent<PlayInfoPanelUI>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->ClockShown(), PlayInfoPanelUI::ClockText(Info().CurrentScore()));
  EXPECT_EQ(panel->TilesShown(), "x4");
  EXPECT_EQ(panel->CurrentStar(), 3);
  // Lose the third and second stars: exactly those icons go.
  Manager().Pause();
  Info().CurrentScore(40);
  Info().Countdown(0, flow->Screen().Stars());
  EXPECT_EQ(panel->CurrentStar(), 1);
  EXPECT_TRUE(panel->StarShown(0));
  EXPECT_FALSE(panel->StarShown(1));
  EXPECT_FALSE(panel->StarShown(2));
  // Regain one: only the second comes back.
  Info().AddPoint(15, flow->Screen().Stars());
  EXPECT_TRUE(panel->StarShown(1));
  EXPECT_FALSE(panel->StarShown(2));
  engine->StepSeconds(0.3f);
  EXPECT_NEAR(panel->BarWidth(), panel->progressBarMaxWidth * 0.55f, 1);

  // A tap on the table: no banner (height 0), so the help bar stays.
  Manager().Play();
  auto* help = engine->scene().Find("Footer")->GetComponent<HelpPanelUI>();
  ASSERT_NE(help, nullptr);
  // The free-tile button shows the display's state: on from the level start, off after a press.
  engine->Step();
  EXPECT_TRUE(Board().CanSeeFreeTile);
  EXPECT_TRUE(help->FreeTilesOnShown());
  help->OnFreeTileDisplay.Raise();
  engine->Step();
  EXPECT_FALSE(Board().CanSeeFreeTile);
  EXPECT_FALSE(help->FreeTilesOnShown());
  engine->input().InjectTap({270, 700});
  engine->StepFrames(3);
  EXPECT_TRUE(help->IsActive());
}

// A still board while the clock runs: the flare rests after the level start's pulses and the bar
// follows the clock in a few steps a second, so most frames show nothing new.
TEST_F(PanelsTest, AStillBoardChangesThePictureOnlyAFewTimesASecond) {
  TestMap m;
  for (int i = 0; i < 4; ++i) m.tiles.push_back(Rec(2 * i, 0, 0, i / 2));
  m.max = 100;
  Start("still", {{7, {{1, m}}}});
  ASSERT_TRUE(StartLevel(7, 1));
  auto* panel = engine->scene().Find("Header")->GetComponent<PlayInfoPanelUI>();
  ASSERT_NE(panel, nullptr);
  engine->StepSeconds(4);
  EXPECT_EQ(engine->tweens().Count(), 0);
  std::set<float> widths, flares;
  std::set<std::string> clocks;
  for (int frame = 0; frame < 60; ++frame) {
    engine->Step();
    widths.insert(panel->BarWidth());
    flares.insert(panel->flare->GetColor().a);
    clocks.insert(panel->ClockShown());
  }
  EXPECT_EQ(flares.size(), 1u);
  EXPECT_GE(widths.size(), 2u);
  EXPECT_LE(widths.size(), 3u);
  EXPECT_LE(clocks.size(), 2u);
  // Never more than half a second of the clock behind.
  EXPECT_NEAR(panel->BarWidth(), panel->progressBarMaxWidth * Info().CurrentScore() / m.max,
              panel->progressBarMaxWidth * 0.5f / m.max);
}

TEST(CheatingPopup, InputsAreWholeNumbersInTheirRange) {
  struct Case {
    const char* text;
    std::optional<int> value;
  };
  const Case cases[] = {{"1", 1},
                        {"6", 6},
                        {"0", std::nullopt},
                        {"7", std::nullopt},
                        {"", std::nullopt},
                        {"-1", std::nullopt},
                        {"2x", std::nullopt},
                        {" 2", std::nullopt},
                        {"99999999999", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(CheatingPopup::ParseInRange(c.text, 1, 6), c.value) << c.text;
}

TEST_F(PanelsTest, TheDevelopersPanelSavesOnlyValuesInRangeAndEndsTheLevelWithTheStarsAsked) {
  TestMap m;
  for (int i = 0; i < 4; ++i) m.tiles.push_back(Rec(2 * i, 0, 0, i / 2));
  Start("cheats", {{2, {{1, m}}}});
  ScopedEnv dataEnv("LUMORA_DATA_DIR", (assets / "data").string());
  flow->EnableCheats(nullptr);
  ASSERT_TRUE(StartLevel(2, 1));
  engine->scene().Find("cheat")->GetComponent<Platform::Button>()->Click();
  engine->StepSeconds(0.2f);
  CheatingPopup& cheats = *flow->Cheats();
  ASSERT_EQ(flow->Ui().CurrentPopup(), &cheats);
  EXPECT_FALSE(Manager().IsPlaying());
  EXPECT_EQ(cheats.packInput->GetText(), "1");

  // All or nothing: one value out of range saves none.
  struct Case {
    const char *pack, *map, *stars, *says;
  };
  const std::string packs = std::to_string(GameConfigValues::TotalPack);
  const std::string maps = std::to_string(GameConfigValues::GetTotalMapInPack(2));
  const std::string tooMany = std::to_string(GameConfigValues::TotalPack + 1);
  const std::string pastLast = std::to_string(GameConfigValues::GetTotalMapInPack(2) + 1);
  const Case refused[] = {{tooMany.c_str(), "1", "0", "Pack"},
                          {"0", "1", "0", "Pack"},
                          {"2", pastLast.c_str(), "0", "Map"},
                          {"2", "3", "lots", "Total stars"},
                          {"2", "3", "99999", "Total stars"}};
  for (const Case& c : refused) {
    cheats.packInput->SetText(c.pack);
    cheats.mapInput->SetText(c.map);
    cheats.totalStarInput->SetText(c.stars);
    EXPECT_FALSE(cheats.Save()) << c.pack << " " << c.map << " " << c.stars;
    EXPECT_EQ(cheats.StatusShown().rfind(c.says, 0), 0u) << cheats.StatusShown();
    EXPECT_EQ(user.currentPack, 1);
    EXPECT_EQ(user.currentMap, 1);
  }
  EXPECT_FALSE(fs::exists(assets / "data" / "dat" / "data"));
  cheats.packInput->SetText(packs);
  cheats.mapInput->SetText(maps);
  cheats.totalStarInput->SetText("10");
  EXPECT_TRUE(cheats.Save());
  EXPECT_EQ(user.currentPack, GameConfigValues::TotalPack);
  EXPECT_EQ(user.currentMap, GameConfigValues::GetTotalMapInPack(2));
  EXPECT_EQ(user.currentStar, 10);
  EXPECT_TRUE(fs::exists(assets / "data" / "dat" / "data"));

  user.currentDailyLeft = 0;
  user.lastDailyTime = 1000;
  EXPECT_TRUE(cheats.ResetDaily());
  EXPECT_EQ(user.currentDailyLeft, GameConfigValues::MaxDailyCount);
  EXPECT_EQ(user.lastDailyTime, 0);

  // More stars than three win with three.
  cheats.winStarInput->SetText("7");
  cheats.Win();
  ASSERT_TRUE(RunUntil([this] { return wins > 0; }, 2));
  EXPECT_EQ(lastStars, 3);
}

}  // namespace
}  // namespace TestSupport
