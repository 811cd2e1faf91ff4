#include "app/LevelFixture.h"

#include "app/ButtonFocus.h"
#include "gameplay/KeyboardFocus.h"
#include "platform/Input.h"
#include "platform/Selectable.h"

namespace TestSupport {
namespace {

// Kinds 0 1 1 0 in a row: the ends match, and once they are gone the middle pair does.
TestMap TwoPairs() {
  TestMap m;
  m.tiles = {Rec(0, 0, 0, 0), Rec(2, 0, 0, 1), Rec(4, 0, 0, 1), Rec(6, 0, 0, 0)};
  return m;
}

class KeyboardPlayTest : public LevelFixture {
 protected:
  void Press(Platform::Key key) {
    engine->input().InjectKey(key, true);
    engine->Step();
    engine->input().InjectKey(key, false);
    engine->StepFrames(2);
  }
  void Begin(const char* name) {
    Start(name, {{1, {{1, TwoPairs()}}}});
    user.isTutorial1 = false;  // pack 1 map 1 keeps the map's kinds
    ASSERT_TRUE(StartLevel(1, 1));
  }
};

TEST_F(KeyboardPlayTest, ATapDuringTheMatchAnimationIsCarriedOutWhenItEnds) {
  Begin("kept_tap");
  Tap(*At(0, 0, 0));
  Tap(*At(6, 0, 0));
  ASSERT_TRUE(Controller().IsAnim());
  Tile* second = At(2, 0, 0);
  Tile* third = At(4, 0, 0);
  // Two taps while the pair flies: only the last one is carried out, so nothing matches.
  Tap(*second);
  Tap(*third);
  EXPECT_TRUE(Controller().IsAnim());
  EXPECT_EQ(Controller().CurrentTile(), nullptr);
  ASSERT_TRUE(Settle());
  engine->StepFrames(2);
  EXPECT_EQ(Controller().CurrentTile(), third);
  EXPECT_EQ(Board().GetTiles().Count(), 2);
}

TEST_F(KeyboardPlayTest, ArrowsAndReturnPlayTheLevelAndKeysRunTheHelps) {
  Begin("keys");
  using Platform::Key;
  auto& focus = Controller().Focus();
  Press(Key::Left);  // the first press shows the focus
  ASSERT_NE(focus.Focused(), nullptr);
  EXPECT_TRUE(focus.Focused() == At(0, 0, 0) || focus.Focused() == At(6, 0, 0));
  Press(Key::Left);
  EXPECT_EQ(focus.Focused(), At(0, 0, 0));
  Press(Key::Space);
  EXPECT_EQ(Controller().CurrentTile(), At(0, 0, 0));
  Press(Key::Right);  // the blocked middle tiles are passed over
  EXPECT_EQ(focus.Focused(), At(6, 0, 0));
  Press(Key::Return);
  EXPECT_EQ(Board().GetTiles().Count(), 2);
  // Return while the pair flies is kept for when it has landed; the focus has left the taken tile.
  Press(Key::Left);
  Tile* kept = focus.Focused();
  ASSERT_TRUE(kept == At(2, 0, 0) || kept == At(4, 0, 0));
  Press(Key::Return);
  EXPECT_EQ(Controller().CurrentTile(), nullptr);
  ASSERT_TRUE(Settle());
  engine->StepFrames(2);
  EXPECT_EQ(Controller().CurrentTile(), kept);

  // U takes the pair back (and costs its price); Ctrl+Z does the same; P pauses.
  Press(Key::U);
  EXPECT_EQ(Board().GetTiles().Count(), 4);
  ASSERT_TRUE(Settle());
  engine->input().InjectKey(Key::LeftCtrl, true);
  Press(Key::Z);
  engine->input().InjectKey(Key::LeftCtrl, false);
  engine->Step();
  EXPECT_EQ(Board().GetTiles().Count(), 4) << "nothing more to take back";
  const bool freeShown = Board().CanSeeFreeTile;
  Press(Key::F);
  EXPECT_NE(Board().CanSeeFreeTile, freeShown);
  Press(Key::P);
  EXPECT_FALSE(Manager().IsPlaying());
}

// Tab takes Return to the buttons (the board's tile is left alone); an arrow gives it back.
TEST_F(KeyboardPlayTest, TabLendsReturnToTheButtonsAndAnArrowTakesItBack) {
  Begin("tab_on_board");
  using Platform::Key;
  auto& buttons = ButtonFocus::Create(engine->scene());
  Press(Key::Left);
  Tile* focused = Controller().Focus().Focused();
  ASSERT_NE(focused, nullptr);
  Press(Key::Tab);
  ASSERT_NE(buttons.Focused(), nullptr);
  const std::string first = buttons.Focused()->gameObject().Name();
  Press(Key::Right);
  EXPECT_EQ(buttons.Focused(), nullptr) << "the board claims the arrows";
  Press(Key::Tab);
  EXPECT_EQ(buttons.Focused()->gameObject().Name(), first);
  // The first button in reading order is the pause button at the top right.
  EXPECT_EQ(first, "pause");
  Press(Key::Return);
  EXPECT_EQ(Controller().CurrentTile(), nullptr);
  engine->StepFrames(8);  // the press-to-action delay
  EXPECT_FALSE(Manager().IsPlaying());
}

}  // namespace
}  // namespace TestSupport
