// The gameplay screen's panels: clock text, star icons, the table tap without a banner.
#include "app/LevelFixture.h"

#include "app/HelpPanelUI.h"
#include "app/PlayInfoPanelUI.h"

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

}  // namespace
}  // namespace TestSupport
