// The player's reduced motion through the settings: popups close with a short fade, and a
// reshuffle moves no tile off the board; with it off both keep their full animations.
#include "app/LevelFixture.h"

#include "app/BasePopup.h"
#include "app/InterfaceSettings.h"
#include "board/Utils.h"
#include "platform/CanvasGroup.h"

namespace TestSupport {
namespace {

TestMap Pairs(int n) {
  TestMap m;
  for (int i = 0; i < n; ++i) m.tiles.push_back(Rec(2 * i, 0, 0, i / 2));
  return m;
}

class ReducedMotionTest : public LevelFixture {
 protected:
  void Use(bool reduce) {
    user.reduceMotion = reduce;
    engine->scene().CreateObject("Settings").AddComponent<InterfaceSettings>(user);
    engine->Step();
  }
};

TEST_F(ReducedMotionTest, APopupClosesWithinTheShortTime) {
  for (bool reduce : {false, true}) {
    Start(reduce ? "popup-reduced" : "popup", {{4, {{1, Pairs(4)}}}});
    Use(reduce);
    auto& root = engine->scene().CreateObject("Popup");
    auto& panel = root.CreateChild("Panel");
    panel.AddComponent<Platform::CanvasGroup>();
    auto& popup = root.AddComponent<BasePopup>(&panel);
    popup.Show(nullptr);
    engine->Step();
    popup.Hide();
    float seconds = 0;
    while (panel.ActiveSelf() && seconds < 2) {
      engine->Step();
      seconds += engine->time().deltaTime;
    }
    if (reduce)
      EXPECT_LE(seconds, Platform::TweenManager::ReducedSeconds + 0.05f);
    else
      EXPECT_GE(seconds, popup.hideAnimTime);
    EXPECT_FALSE(panel.ActiveSelf()) << reduce;
    TearDown();
  }
}

TEST_F(ReducedMotionTest, AReshuffleFliesNoTileOffTheBoard) {
  for (bool reduce : {false, true}) {
    Start(reduce ? "shuffle-reduced" : "shuffle", {{4, {{1, Pairs(8)}}}});
    Use(reduce);
    ASSERT_TRUE(StartLevel(4, 1));
    float top = -1e9f;
    for (int i = 0; i < Board().GetTiles().Count(); ++i) {
      const Tile* t = Board().GetTiles()[i];
      top = std::max(top, Utils::GetTilePos(t->gridX, t->gridY, t->gridL, t->width, t->height).y);
    }
    Manager().ActivateShuffleHelp();
    float highest = -1e9f;
    ASSERT_TRUE(RunUntil(
        [&] {
          for (int i = 0; i < Board().GetTiles().Count(); ++i)
            highest = std::max(highest, Board().GetTiles()[i]->Pos().y);
          return Manager().IsInteractive() && Manager().IsPlaying();
        },
        20));
    if (reduce)
      EXPECT_LE(highest, top + 1e-3f);
    else
      EXPECT_GT(highest, top + 10);
    TearDown();
  }
}

}  // namespace
}  // namespace TestSupport
