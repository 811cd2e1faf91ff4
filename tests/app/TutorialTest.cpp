// The tutorials a new player sees, played by taps on what they highlight: the two game tutorials
// on the shipped tutorial maps, the daily challenge notes and the selection hints. With
// LUMORA_TUTORIAL_SHOTS set to a folder, the tests draw headless and save a screenshot of each step.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "app/ButtonFocus.h"
#include "app/LevelFixture.h"
#include "app/PackSelectionScreen.h"
#include "app/TutorialFollower.h"
#include "app/WinningPopup.h"
#include "base/Log.h"
#include "data/GameConfig.h"
#include "data/RequiredResource.h"
#include "gameplay/PlayInfo.h"
#include "gameplay/TileAssetHolder.h"
#include "gameplay/TutorialManager.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/Fonts.h"
#include "platform/Input.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "services/LocalizeUtils.h"
#include "support/TileRecords.h"

namespace TestSupport {
namespace {

using Platform::Vec2;

// A shipped tutorial map, tile for tile.
TestMap ShippedMap(int map) {
  TestMap m;
  m.tiles = DataUtils::LoadMap(fs::path(LUMORA_SOURCE_DIR) / "assets" / "Packs" / "1" / std::to_string(map)).tiles;
  return m;
}

TestMap Row(int n) {
  TestMap m;
  for (int i = 0; i < n; ++i) m.tiles.push_back(Rec(2 * i, 0, 0, i / 2));
  return m;
}

std::string Text(const char* key) { return Localization::LocalizeUtils::GetText(key); }

const char* ShotsDir() {
  const char* dir = std::getenv("LUMORA_TUTORIAL_SHOTS");
  return dir && *dir ? dir : nullptr;
}

class TutorialTest : public LevelFixture {
 protected:
  void SetUp() override {
    dataDir = fs::path(::testing::TempDir()) / ("lumora_tutorial_data_" + std::to_string(getpid()));
    fs::remove_all(dataDir);
    setenv("LUMORA_DATA_DIR", dataDir.c_str(), 1);
  }
  void TearDown() override {
    LevelFixture::TearDown();
    unsetenv("LUMORA_DATA_DIR");
    std::error_code ec;
    fs::remove_all(dataDir, ec);
  }
  // Headless when screenshots are asked for or the test reads what is drawn; width x height pixels.
  void Begin(const std::string& name, const std::map<int, std::map<int, TestMap>>& packs, int width = 540,
             int height = 960, bool drawn = false) {
    shotPrefix = name + "_" + std::to_string(width) + "x" + std::to_string(height);
    Start(name, packs, ShotsDir() || drawn ? Platform::Backend::Headless : Platform::Backend::Null, width, height);
    dailyWins = 0;
    user.isTutorial1 = user.isTutorial2 = false;
  }

  TutorialManager& Tut() { return flow->Tutorial(); }
  void Shot(const std::string& step) {
    if (!ShotsDir()) return;
    engine->StepFrames(1);
    fs::create_directories(ShotsDir());
    EXPECT_TRUE(engine->SaveScreenshot((fs::path(ShotsDir()) / (shotPrefix + "_" + step + ".png")).string()));
  }
  General::UserData Saved() {
    General::UserData saved;
    saved.Load();
    return saved;
  }
  // The hole in screen pixels.
  Platform::Rect HoleRect(int index) {
    const Platform::Hole& h = Tut().Overlay().GetHole(index);
    const float w = float(engine->ScreenWidth()), ht = float(engine->ScreenHeight());
    return {h.left * w, h.bottom * ht, (h.right - h.left) * w, (h.top - h.bottom) * ht};
  }
  // The hole is centred on the tile's picture and holds the whole tile.
  void ExpectHoleOn(int index, const Tile& tile) {
    const Platform::Rect hole = HoleRect(index);
    const Vec2 p = Autoplayer::ScreenPoint(flow->Camera(), tile);
    EXPECT_NEAR(hole.Center().x, p.x, 1) << "hole " << index;
    EXPECT_NEAR(hole.Center().y, p.y, 1) << "hole " << index;
    const float tileW = 2 * 1.4f * Controller().PixelsPerUnit(), tileH = 2 * 1.9f * Controller().PixelsPerUnit();
    EXPECT_GT(hole.w, tileW);
    EXPECT_GT(hole.h, tileH);
  }
  // The hole covers the element's rectangle.
  void ExpectHoleCovers(int index, const Platform::RectTransform& element) {
    const Platform::Rect hole = HoleRect(index), e = element.ScreenRect();
    EXPECT_LE(hole.x, e.x + 1);
    EXPECT_LE(hole.y, e.y + 1);
    EXPECT_GE(hole.x + hole.w, e.x + e.w - 1);
    EXPECT_GE(hole.y + hole.h, e.y + e.h - 1);
  }
  static bool Overlap(const Platform::Rect& a, const Platform::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  }
  // The text lies on its dark backing, and the backing darkens neither a hole nor the result card.
  void ExpectTextOnBacking() {
    engine->StepFrames(2);
    const Platform::Text& line = Tut().TextLine();
    const Platform::Rect r = line.Rect()->ScreenRect();
    const float k = r.w / line.Rect()->Size().x;
    // A wrapped text's picture is as wide as its box; a line shorter than that is centred in it.
    const float oneLine =
        engine->fonts().Measure(line.GetText(), static_cast<int>(std::lround(line.FontSize() * k)), true).x;
    const Vec2 d{std::min(line.DrawnSize().x * k, oneLine), line.DrawnSize().y * k};
    ASSERT_GT(d.y, 0);
    const Platform::Rect text{r.Center().x - d.x / 2, r.y + r.h - d.y, d.x, d.y};
    const Platform::RectTransform& backing = Tut().TextBacking();
    ASSERT_TRUE(backing.gameObject().ActiveInHierarchy());
    const Platform::Rect back = backing.ScreenRect();
    EXPECT_LE(back.x, text.x);
    EXPECT_LE(back.y, text.y);
    EXPECT_GE(back.x + back.w, text.x + text.w);
    EXPECT_GE(back.y + back.h, text.y + text.h);
    for (int i = 0; i < 2; ++i) {
      if (!Tut().Overlay().GetHole(i).Empty()) {
        EXPECT_FALSE(Overlap(back, HoleRect(i))) << "hole " << i;
      }
    }
    const Platform::RectTransform* card = Tut().GetElements().resultCard;
    if (card && card->gameObject().ActiveInHierarchy()) {
      EXPECT_FALSE(Overlap(back, card->ScreenRect()));
    }
    // A level's tip hides none of the helps (a wide screen's column holds them two by two).
    if (Tut().Type() == TutorialType::Game1 || Tut().Type() == TutorialType::Game2) {
      const auto& e = Tut().GetElements();
      for (const Platform::RectTransform* help : {e.highlightHelp, e.hintHelp, e.undoHelp, e.shuffleHelp})
        EXPECT_FALSE(Overlap(back, help->ScreenRect())) << help->gameObject().Name();
    }
  }
  // The invisible button lies over the element's centre.
  void ExpectButtonOver(const Platform::RectTransform& element) {
    Platform::Button* b = Tut().ActiveButton();
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(UiKitRect(*b).Contains(element.ScreenRect().Center()));
  }
  static Platform::Rect UiKitRect(Platform::Button& b) {
    return b.gameObject().GetComponent<Platform::RectTransform>()->ScreenRect();
  }
  void TapButton() {
    engine->Step();  // the button's rectangle laid out where it was placed
    Platform::Button* b = Tut().ActiveButton();
    ASSERT_NE(b, nullptr);
    engine->input().InjectTap(UiKitRect(*b).Center());
    engine->StepFrames(3);
  }
  void TapAnywhere() {
    engine->input().InjectTap({engine->ScreenWidth() * 0.5f, engine->ScreenHeight() * 0.5f});
    engine->StepFrames(3);
  }
  void PressBack() {
    engine->input().InjectKey(Platform::Key::Escape, true);
    engine->Step();
    engine->input().InjectKey(Platform::Key::Escape, false);
    engine->StepFrames(2);
  }
  bool ButtonShown(float seconds = 3) {
    return RunUntil([this] { return Tut().ActiveButton() != nullptr; }, seconds);
  }
  // withResult: the result card opens at the win, as the app's daily result does.
  void PlayDaily(int pack, int map, bool withResult = false) {
    auto param = std::make_shared<GamePlayScreenParam>(
        pack, map, true, nullptr,
        [this, withResult](const ResultInfo& r) {
          ++dailyWins;
          if (withResult)
            flow->Ui().ShowPopup<WinningPopup>(
                std::make_shared<WinningPopupParam>(nullptr, nullptr, nullptr, r, true, Info().CurrentScore()));
        },
        nullptr);
    flow->Ui().Show<GamePlayScreen>(param);
  }

  fs::path dataDir;
  std::string shotPrefix;
  int dailyWins = 0;
};

// Tutorial 1 on the shipped map 1-1: its pair is on the board, free and matching; the player
// taps what is highlighted; the clock stands and the back key does nothing meanwhile; at
// 540 x 960 and in a wide window.

TEST_F(TutorialTest, Tutorial1OnTheShippedMapTeachesThePairAndTheStarBar) {
  for (auto [w, h] : {std::pair{540, 960}, std::pair{1280, 720}}) {
    SCOPED_TRACE(w);
    Begin("tutorial1", {{1, {{1, ShippedMap(1)}}}}, w, h);
    ASSERT_TRUE(StartLevel(1, 1));
    ASSERT_TRUE(RunUntil([this] { return Tut().IsActive(); }, 2));
    EXPECT_EQ(Tut().Type(), TutorialType::Game1);
    Tile* t1 = At(6, 7, 1);
    Tile* t2 = At(8, 7, 1);
    ASSERT_TRUE(t1 && t2);
    EXPECT_FALSE(t1->IsBlock());
    EXPECT_FALSE(t2->IsBlock());
    EXPECT_TRUE(t1->CanMatchWith(*t2));
    ExpectHoleOn(0, *t1);
    EXPECT_TRUE(Tut().Overlay().GetHole(1).Empty());
    EXPECT_EQ(Tut().TextShown(), Text("tutorial_select_tile1"));
    Shot("step0");

    const float clock = Info().CurrentScore();
    engine->StepSeconds(1.5f);
    PressBack();
    EXPECT_FLOAT_EQ(Info().CurrentScore(), clock);
    EXPECT_FALSE(flow->Paused());

    Tap(*t2);  // the second tile first: refused
    EXPECT_EQ(Controller().CurrentTile(), nullptr);
    EXPECT_EQ(Tut().Step(), 0);
    Tap(*t1);
    EXPECT_EQ(Controller().CurrentTile(), t1);
    EXPECT_EQ(Tut().Step(), 1);
    ExpectHoleOn(0, *t2);
    EXPECT_EQ(Tut().TextShown(), Text("tutorial_select_tile2"));
    EXPECT_TRUE(user.isTutorial1);
    EXPECT_TRUE(Saved().isTutorial1);
    EXPECT_FALSE(Saved().isTutorial2);
    Shot("step1");

    Tap(*t2);
    EXPECT_EQ(Tut().Step(), 2);
    EXPECT_EQ(Board().GetTiles().Count(), 8);
    ASSERT_TRUE(RunUntil([this] { return Tut().OverlayShown() && Tut().IsFinished(); }, 2));
    ExpectHoleCovers(0, *Tut().GetElements().starIndicator);
    EXPECT_EQ(Tut().TextShown(), Text("tutorial_select_tile3"));
    Shot("step2");
    // No tile is taken while the note shows; a tap closes it and the clock runs again.
    EXPECT_FALSE(Tut().CheckTile(*At(4, 6, 0)));
    const float noted = Info().CurrentScore();
    engine->StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(Info().CurrentScore(), noted);
    TapAnywhere();
    EXPECT_FALSE(Tut().IsActive());
    engine->StepSeconds(1);
    EXPECT_LT(Info().CurrentScore(), noted);
    PressBack();
    EXPECT_TRUE(flow->Paused());
    TearDown();
    SetUp();
  }
}

// A tutorial-1 board left without a move: the tutorial says so, the tap starts the shuffle, and
// the step is taken once only.
TEST_F(TutorialTest, Tutorial1NoMoveStepRunsTheShuffleOnATap) {
  TestMap stuck;
  stuck.tiles = {Rec(4, 6, 0, 1), Rec(6, 6, 0, 2), Rec(8, 6, 0, 1), Rec(10, 6, 0, 2), Rec(6, 7, 1, 0), Rec(8, 7, 1, 0)};
  Begin("tutorial1_stuck", {{1, {{1, stuck}}}});
  ASSERT_TRUE(StartLevel(1, 1));
  ASSERT_TRUE(RunUntil([this] { return Tut().IsActive(); }, 2));
  Tap(*At(6, 7, 1));
  Tap(*At(8, 7, 1));
  ASSERT_TRUE(RunUntil([this] { return Tut().Step() == 3; }, 3));
  EXPECT_TRUE(Tut().OverlayShown());
  EXPECT_EQ(Tut().TextShown(), Text("tutorial_shuffle"));
  EXPECT_EQ(Tut().Overlay().GetHole(0), (Platform::Hole{0.1f, 0.7f, 0.9f, 0.3f, Platform::HoleShape::None}));
  Shot("step3");
  bool again = false;
  EXPECT_FALSE(Tut().ShowTutorial1Step3([&] { again = true; }));
  const float before = Info().CurrentScore();
  engine->StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(Info().CurrentScore(), before);  // nothing runs until the tap
  TapAnywhere();
  EXPECT_FALSE(again);
  EXPECT_NEAR(Info().CurrentScore(), before - float(GameConfigValues::ShuffleCost), 0.01f);
  ASSERT_TRUE(RunUntil([this] { return !Tut().IsActive(); }, 3));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Board().GetTiles().Count(), 4);
}

TEST_F(TutorialTest, Tutorial2OnTheShippedMapTeachesGroupsAndTheFourHelps) {
  for (auto [w, h] : {std::pair{540, 960}, std::pair{1280, 720}}) {
    SCOPED_TRACE(w);
    Begin("tutorial2", {{1, {{1, ShippedMap(1)}, {2, ShippedMap(2)}}}}, w, h);
    ASSERT_TRUE(StartLevel(1, 2));
    ASSERT_TRUE(RunUntil([this] { return Tut().IsActive(); }, 2));
    EXPECT_EQ(Tut().Type(), TutorialType::Game2);
    Tile* a = At(2, 6, 0);
    Tile* b = At(12, 6, 0);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->CanMatchWith(*b));
    EXPECT_NE(a->type, b->type);  // a pair of one group, not of one kind
    ExpectHoleOn(0, *a);
    ExpectHoleOn(1, *b);
    EXPECT_EQ(Tut().TextShown(), Text("tutorial_group_tile_1"));
    EXPECT_EQ(Tut().ActiveButton(), nullptr);
    EXPECT_FALSE(Tut().CheckTile(*At(4, 6, 0)));
    Shot("step0");
    Tap(*a);
    Tap(*b);
    EXPECT_EQ(Tut().Step(), 1);
    EXPECT_TRUE(Saved().isTutorial2);
    Tut().ShowTutorial2NextStep();  // during the pause: nothing
    EXPECT_EQ(Tut().Step(), 1);
    ASSERT_TRUE(RunUntil([this] { return Tut().Step() == 2 && Tut().OverlayShown(); }, 2));
    Tile* c = At(2, 8, 0);
    Tile* d = At(12, 8, 0);
    ASSERT_TRUE(c && d);
    EXPECT_TRUE(c->CanMatchWith(*d));
    EXPECT_FALSE(c->IsBlock());
    EXPECT_FALSE(d->IsBlock());
    engine->StepSeconds(1);  // the camera has framed the smaller board: the holes went with it
    ExpectHoleOn(0, *c);
    ExpectHoleOn(1, *d);
    EXPECT_EQ(Tut().TextShown(), Text("tutorial_group_tile_2"));
    Shot("step2");
    Tap(*c);
    Tap(*d);

    // The helps, each on the button it names; the presses the tutorial asks for are free.
    const auto& e = Tut().GetElements();
    ASSERT_TRUE(ButtonShown());
    const float clock = Info().CurrentScore();
    EXPECT_EQ(Tut().Step(), 3);
    ExpectHoleCovers(0, *e.highlightHelp);
    ExpectButtonOver(*e.highlightHelp);
    EXPECT_EQ(Tut().TextShown(), Text("tutorial_help_1_1"));
    Shot("step3");
    // The level started with the blocked tiles shaded: the first press turns that off, as the text says.
    EXPECT_TRUE(Board().CanSeeFreeTile);
    TapButton();
    EXPECT_FALSE(Board().CanSeeFreeTile);
    ASSERT_TRUE(ButtonShown());
    EXPECT_EQ(Tut().Step(), 4);
    EXPECT_EQ(Tut().TextShown(), Text("tutorial_help_1_2"));
    TapButton();
    EXPECT_TRUE(Board().CanSeeFreeTile);
    EXPECT_FLOAT_EQ(Info().CurrentScore(), clock);
    ASSERT_TRUE(ButtonShown());
    EXPECT_EQ(Tut().Step(), 5);
    ExpectHoleCovers(0, *e.hintHelp);
    ExpectButtonOver(*e.hintHelp);
    EXPECT_EQ(Tut().TextShown(), Text("tutorial_help_2"));
    Shot("step5");
    TapButton();
    EXPECT_EQ(Tut().Step(), 6);
    EXPECT_FALSE(Tut().IsActive());
    int shaken = 0;  // the hint shakes the pair it found
    for (int i = 0; i < Board().GetTiles().Count(); ++i)
      if (TileAssetHolder::Of(*Board().GetTiles()[i])->IsTweening()) ++shaken;
    EXPECT_EQ(shaken, 2);
    EXPECT_NEAR(Info().CurrentScore(), clock, 0.2f);  // only the frames the clock ran since

    // The next pair the player makes brings undo and shuffle.
    ASSERT_TRUE(Settle());
    Tap(*At(4, 6, 0));
    Tap(*At(10, 6, 0));
    EXPECT_TRUE(Tut().IsActive());
    ASSERT_TRUE(ButtonShown());
    const auto& undo = *e.undoHelp;
    ExpectHoleCovers(0, undo);
    ExpectButtonOver(undo);
    EXPECT_EQ(Tut().TextShown(), Text("tutorial_help_3"));
    Shot("step6");
    const int left = Board().GetTiles().Count();
    const float beforeUndo = Info().CurrentScore();
    TapButton();
    EXPECT_EQ(Board().GetTiles().Count(), left + 2);
    ASSERT_TRUE(ButtonShown());
    EXPECT_EQ(Tut().Step(), 7);
    ExpectHoleCovers(0, *e.shuffleHelp);
    ExpectButtonOver(*e.shuffleHelp);
    EXPECT_EQ(Tut().TextShown(), Text("tutorial_help_4"));
    Shot("step7");
    EXPECT_FLOAT_EQ(Info().CurrentScore(), beforeUndo);
    TapButton();
    EXPECT_FALSE(Tut().IsActive());
    EXPECT_NEAR(Info().CurrentScore(), beforeUndo, 0.2f);
    ASSERT_TRUE(Settle());
    // Later pairs move nothing on.
    Tut().ShowTutorial2NextStep();
    EXPECT_FALSE(Tut().IsActive());
    EXPECT_EQ(Tut().Step(), 7);
    TearDown();
    SetUp();
  }
}

// A help step takes the key of the help it points at as a tap on it (once: the level does not
// take the key a second time and charge for it); another help's key does nothing. Return on the
// focus ring presses it too, and the ring then leaves for the board's own focus.
TEST_F(TutorialTest, HelpStepsTakeTheKeysOfTheirHelps) {
  using Platform::Key;
  auto press = [this](Key key) {
    engine->input().InjectKey(key, true);
    engine->Step();
    engine->input().InjectKey(key, false);
    engine->StepFrames(2);
  };
  struct Case {
    int step;
    Key wrong, right;
  };
  // The hint step by its key, then by Return on the ring.
  for (const bool ring : {false, true}) {
    SCOPED_TRACE(ring);
    Begin("help_keys", {{1, {{1, ShippedMap(1)}, {2, ShippedMap(2)}}}});
    ButtonFocus::Create(engine->scene());
    ASSERT_TRUE(StartLevel(1, 2));
    ASSERT_TRUE(RunUntil([this] { return Tut().IsActive(); }, 2));
    Tut().ShowTutorial2Step3();
    const float clock = Info().CurrentScore();
    for (const Case c : {Case{3, Key::H, Key::F}, Case{4, Key::S, Key::F}, Case{5, Key::U, Key::H}}) {
      ASSERT_TRUE(ButtonShown());
      ASSERT_EQ(Tut().Step(), c.step);
      const bool shaded = Board().CanSeeFreeTile;
      press(c.wrong);
      EXPECT_EQ(Tut().Step(), c.step);
      EXPECT_EQ(Board().CanSeeFreeTile, shaded);
      if (c.step == 5 && ring) {
        press(Key::Tab);
        ASSERT_TRUE(engine->input().ButtonFocusShown());
        press(Key::Return);
      } else {
        press(c.right);
      }
      EXPECT_EQ(Tut().Step(), c.step + 1);
    }
    EXPECT_FALSE(Tut().IsActive());
    EXPECT_NEAR(Info().CurrentScore(), clock, 0.2f);  // the hint was the tutorial's free one only
    // The ring has not moved on to the pause button: the board's focus leads.
    engine->StepFrames(2);
    EXPECT_FALSE(engine->input().ButtonFocusShown());
    ASSERT_TRUE(Settle());

    Tut().ShowTutorial2Step6();
    ASSERT_TRUE(ButtonShown());
    press(Key::U);
    EXPECT_EQ(Tut().Step(), 7);
    ASSERT_TRUE(ButtonShown());
    press(Key::S);
    EXPECT_FALSE(Tut().IsActive());
    TearDown();
    SetUp();
  }
}

TEST_F(TutorialTest, ATutorialTileMissingFromTheBoardSkipsTheTutorialWithALogLine) {
  Begin("tutorial_missing", {{1, {{1, Row(4)}, {2, Row(4)}}}});
  std::vector<std::string> errors;
  LogSink old = SetLogSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) errors.emplace_back(line);
  });
  ASSERT_TRUE(StartLevel(1, 1));
  engine->StepFrames(3);
  ASSERT_TRUE(StartLevel(1, 2));
  engine->StepFrames(3);
  SetLogSink(old);
  EXPECT_FALSE(Tut().IsActive());
  EXPECT_EQ(Tut().Type(), TutorialType::None);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], "TutorialManager: tutorial 2 skipped: no tile at (6,7,1)");
  EXPECT_EQ(errors[1], "TutorialManager: tutorial 3 skipped: no tile at (2,6,0)");
  Tap(*At(0, 0, 0));
  EXPECT_EQ(Controller().CurrentTile(), At(0, 0, 0));
}

TEST_F(TutorialTest, ALevelStartedWhileATutorialShowsEndsIt) {
  Begin("tutorial_left", {{1, {{1, ShippedMap(1)}, {3, Row(4)}}}});
  ASSERT_TRUE(StartLevel(1, 1));
  ASSERT_TRUE(RunUntil([this] { return Tut().IsActive(); }, 2));
  ASSERT_TRUE(StartLevel(1, 3));
  EXPECT_FALSE(Tut().IsActive());
  EXPECT_EQ(Tut().Type(), TutorialType::None);
  EXPECT_TRUE(Manager().IsInteractive());
  EXPECT_TRUE(Tut().CheckTile(*At(0, 0, 0)));
}

TEST_F(TutorialTest, DailyChallengeNotesShowAtTheFirstDailyOnly) {
  Begin("daily", {{1, {{1, Row(4)}, {2, Row(4)}, {3, Row(4)}}}});
  user.isTutorial1 = user.isTutorial2 = true;
  PlayDaily(1, 3);
  ASSERT_TRUE(RunUntil([this] { return Tut().IsActive(); }, 3));
  EXPECT_EQ(Tut().Type(), TutorialType::Challenge1);
  EXPECT_EQ(Tut().TextShown(), Text("tutorial_challenge_1"));
  EXPECT_TRUE(Tut().Overlay().GetHole(0).Empty());
  EXPECT_TRUE(Saved().seeStartChallengeTutorial);
  EXPECT_EQ(Saved().challengeTutorialStep, int(ChallengeStep::Wait));
  Shot("start");
  const float clock = Info().CurrentScore();
  engine->StepSeconds(1);
  EXPECT_FLOAT_EQ(Info().CurrentScore(), clock);
  // Held on the table, not a tap: the note closes, and the touch is the note's only (a tap on the
  // table would slide the helps away).
  int tableTaps = 0;
  Manager().OnScreenTap.Join([&] { ++tableTaps; });
  const Vec2 table{engine->ScreenWidth() * 0.5f, engine->ScreenHeight() * 0.3f};
  engine->input().InjectTouchDown(0, table);
  engine->StepFrames(2);
  EXPECT_FALSE(Tut().IsActive());
  engine->input().InjectTouchUp(0, table);
  engine->StepFrames(2);
  EXPECT_EQ(tableTaps, 0);
  engine->input().InjectTap(table);
  engine->StepFrames(3);
  EXPECT_EQ(tableTaps, 1);

  AutoPlay();
  ASSERT_TRUE(RunUntil([this] { return dailyWins == 1; }, 30));
  EXPECT_TRUE(Tut().IsActive());
  EXPECT_EQ(Tut().Type(), TutorialType::Challenge2);
  EXPECT_EQ(Tut().TextShown(), Text("tutorial_challenge_2"));
  EXPECT_EQ(Saved().challengeTutorialStep, int(ChallengeStep::Ready));
  Shot("end");
  ASSERT_TRUE(RunUntil([this] { return Tut().IsFinished(); }, 1));
  TapAnywhere();
  EXPECT_FALSE(Tut().IsActive());

  PlayDaily(1, 2);
  ASSERT_TRUE(RunUntil([this] { return dailyWins == 2; }, 30));
  EXPECT_FALSE(Tut().IsActive());
  EXPECT_EQ(Tut().Type(), TutorialType::None);
}

// Each tip stands on its dark backing, and the backing darkens nothing a tip lights: the star bar
// (it once hung from the top of the screen, over the header), a help in a wide screen's column
// (the text goes beside it), the daily result's card (the end note goes clear of it).
TEST_F(TutorialTest, TipsStandOnTheirBackingClearOfWhatTheyLight) {
  for (auto [w, h] : {std::pair{540, 960}, std::pair{1280, 720}}) {
    SCOPED_TRACE(w);
    Begin("tips", {{1, {{1, ShippedMap(1)}, {2, ShippedMap(2)}, {3, Row(4)}}}}, w, h, true);
    ASSERT_TRUE(StartLevel(1, 1));
    ASSERT_TRUE(RunUntil([this] { return Tut().IsActive(); }, 2));
    ExpectTextOnBacking();
    Tap(*At(6, 7, 1));
    Tap(*At(8, 7, 1));
    ASSERT_TRUE(RunUntil([this] { return Tut().OverlayShown() && Tut().IsFinished(); }, 2));
    ExpectTextOnBacking();
    TapAnywhere();

    ASSERT_TRUE(StartLevel(1, 2));
    ASSERT_TRUE(RunUntil([this] { return Tut().IsActive(); }, 2));
    ExpectTextOnBacking();
    Tut().ShowTutorial2Step3();
    for (int press = 0; press < 2; ++press) {
      ASSERT_TRUE(ButtonShown());
      ExpectTextOnBacking();
      TapButton();
    }
    ASSERT_TRUE(ButtonShown());
    EXPECT_EQ(Tut().TextShown(), Text("tutorial_help_2"));
    ExpectTextOnBacking();
    Shot("hint");
    TapButton();

    user.challengeTutorialStep = int(ChallengeStep::Wait);
    user.seeStartChallengeTutorial = true;
    PlayDaily(1, 3, true);
    ASSERT_TRUE(RunUntil([this] { return Manager().IsReady() && Manager().IsPlaying(); }));
    AutoPlay();
    ASSERT_TRUE(RunUntil([this] { return dailyWins == 1; }, 30));
    ASSERT_EQ(Tut().Type(), TutorialType::Challenge2);
    engine->StepSeconds(1);  // the card has come in
    ExpectTextOnBacking();
    Shot("daily_end");
    TearDown();
    SetUp();
  }
}

TEST_F(TutorialTest, CheckChallengeMovesThroughItsThreeStates) {
  Begin("check_challenge", {{1, {{3, Row(4)}}}});
  struct Case {
    ChallengeStep from, to;
    bool answer;
  };
  for (const Case c :
       {Case{ChallengeStep::None, ChallengeStep::Wait, false}, Case{ChallengeStep::Wait, ChallengeStep::Ready, true},
        Case{ChallengeStep::Ready, ChallengeStep::Ready, false}}) {
    user.challengeTutorialStep = int(c.from);
    EXPECT_EQ(Tut().CheckChallenge(), c.answer) << int(c.from);
    EXPECT_EQ(user.challengeTutorialStep, int(c.to));
    EXPECT_EQ(Saved().challengeTutorialStep, int(c.to));
  }
}

TEST_F(TutorialTest, SelectionHintsPointAtTheFirstCellWhileATutorialIsActive) {
  Begin("selection", {{1, {{3, Row(4)}}}});
  Platform::GameObject& canvas = engine->scene().CreateObject("ListCanvas");
  canvas.AddComponent<Platform::Canvas>(Vec2{1080, 1920}, 0.5f);
  Platform::GameObject& list = Platform::CreateUiObject(canvas, "List");
  list.GetComponent<Platform::RectTransform>()->Stretch();
  for (int i = 0; i < 3; ++i) {
    Platform::GameObject& cell = Platform::CreateUiObject(list, "Cell");
    auto& r = *cell.GetComponent<Platform::RectTransform>();
    r.SetAnchoredPosition({0, 500.0f - 300.0f * float(i)});
    r.SetSizeDelta({800, 250});
  }
  int ran = 0;
  Tut().ShowPackInstruction(list, [&] { ++ran; });
  engine->StepFrames(5);
  EXPECT_EQ(Tut().Type(), TutorialType::None);
  EXPECT_FALSE(Tut().OverlayShown());

  const auto& first = *list.transform().GetChild(0)->gameObject().GetComponent<Platform::RectTransform>();
  for (const char* key : {"tutorial_select_pack", "tutorial_select_map"}) {
    Tut().Show();
    if (std::string_view(key) == "tutorial_select_pack")
      Tut().ShowPackInstruction(list, [&] { ++ran; });
    else
      Tut().ShowMapInstruction(list, [&] { ++ran; });
    EXPECT_EQ(Tut().Type(), TutorialType::Selection);
    engine->StepFrames(4);
    ASSERT_TRUE(Tut().OverlayShown());
    ExpectHoleCovers(0, first);
    ExpectButtonOver(first);
    EXPECT_EQ(Tut().TextShown(), Text(key));
    Shot(key);
    TapButton();
    EXPECT_FALSE(Tut().OverlayShown());
  }
  EXPECT_EQ(ran, 2);
}

// The home screen of a player who has not seen the hints: the pack hint on pack 1's cell, its tap
// opens pack 1 with the map hint on map 1's cell, whose tap starts map 1 and is remembered; the
// back key does nothing meanwhile. At 540 x 960 and in a wide window.
TEST_F(TutorialTest, HomeHintsLeadFromThePackListToTheFirstMap) {
  for (auto [w, h] : {std::pair{540, 960}, std::pair{1280, 720}}) {
    SCOPED_TRACE(w);
    Begin("home_hints", {{1, {{1, ShippedMap(1)}}}}, w, h);
    user.seeSelectTutorial = false;
    auto& home = PackSelectionScreen::Build(flow->ScreenCanvas(), user, &Tut());
    std::vector<std::tuple<int, int, bool>> played;
    auto param = std::make_shared<PackSelectionScreenParam>(
        -1, nullptr, nullptr, [&](int p, int m, bool d) { played.emplace_back(p, m, d); }, nullptr, nullptr, nullptr,
        nullptr, nullptr, [] { ADD_FAILURE() << "the quit popup was asked for"; }, nullptr);
    home.Show(param);
    ASSERT_TRUE(ButtonShown());
    EXPECT_EQ(Tut().Type(), TutorialType::Selection);
    EXPECT_EQ(Tut().TextShown(), Text("tutorial_select_pack"));
    auto cell = [&](const char* name) -> const Platform::RectTransform& {
      Platform::GameObject* o = engine->scene().Find(name);
      EXPECT_NE(o, nullptr) << name;
      return *o->GetComponent<Platform::RectTransform>();
    };
    // The hole holds the cell and no more than a frame's width around it.
    auto expectHoleOnCell = [&](const Platform::RectTransform& element) {
      ExpectHoleCovers(0, element);
      const Platform::Rect hole = HoleRect(0), e = element.ScreenRect();
      EXPECT_LT(hole.w, e.w * 1.2f);
      EXPECT_LT(hole.h, e.h * 1.2f);
      ExpectButtonOver(element);
    };
    expectHoleOnCell(cell("pack-1"));
    Shot("pack");
    PressBack();
    EXPECT_TRUE(home.OnPackPage());

    TapButton();
    ASSERT_TRUE(ButtonShown());
    EXPECT_FALSE(home.OnPackPage());
    EXPECT_EQ(home.MapPackId(), 1);
    EXPECT_EQ(Tut().TextShown(), Text("tutorial_select_map"));
    expectHoleOnCell(cell("map-1"));
    Shot("map");
    PressBack();
    EXPECT_FALSE(home.OnPackPage());

    TapButton();
    EXPECT_EQ(played, (std::vector<std::tuple<int, int, bool>>{{1, 1, false}}));
    EXPECT_FALSE(Tut().IsActive());
    EXPECT_FALSE(home.gameObject().ActiveSelf());
    EXPECT_TRUE(Saved().seeSelectTutorial);

    // Seen: the next visit home shows no hint.
    home.Show(param);
    engine->StepFrames(5);
    EXPECT_FALSE(Tut().IsActive());
    TearDown();
    SetUp();
  }
}

// A new player through both game tutorials and a first daily challenge, following the highlights
// by taps and playing on by the automatic player's hint; after a restart none shows again.
TEST_F(TutorialTest, ANewPlayerSeesEachTutorialOnceAcrossARestart) {
  Begin("new_player", {{1, {{1, ShippedMap(1)}, {2, ShippedMap(2)}, {3, Row(4)}}}});
  std::vector<TutorialType> seen;
  auto& follower = engine->scene().CreateObject("Follower").AddComponent<TutorialFollower>(Tut());
  AutoPlay();
  auto watch = [&] {
    if (Tut().IsActive() && (seen.empty() || seen.back() != Tut().Type())) seen.push_back(Tut().Type());
  };
  // Each level played to its win and its note closed; a won normal level's popup is left by its
  // "next" key, as a player goes on.
  auto playToWin = [&](auto start) {
    const int before = wins + dailyWins, normalBefore = wins;
    start();
    const std::function<bool()> done = [&] {
      watch();
      return wins + dailyWins > before && !Tut().IsActive();
    };
    if (!RunUntil(done, 120)) {
      ADD_FAILURE() << "not won: map " << flow->MapId() << " tutorial " << int(Tut().Type()) << " step " << Tut().Step()
                    << " active " << Tut().IsActive() << " tiles " << Board().GetTiles().Count();
      return false;
    }
    if (wins == normalBefore) return true;  // a daily challenge: no popup here
    if (!RunUntil([this] { return flow->Ui().CurrentPopup() == static_cast<BasePopup*>(&flow->Won()); }, 5))
      return false;
    engine->input().InjectKey(Platform::Key::N, true);
    engine->Step();
    engine->input().InjectKey(Platform::Key::N, false);
    return RunUntil([this] { return !flow->Ui().HasPopupShowed(); }, 5);
  };
  auto next = [] {};
  ASSERT_TRUE(playToWin([&] { flow->PlayLevel(1, 1); }));
  ASSERT_TRUE(playToWin(next));  // 1-2
  ASSERT_TRUE(playToWin(next));  // 1-3
  ASSERT_TRUE(playToWin([&] { PlayDaily(1, 3); }));
  EXPECT_EQ(seen, (std::vector<TutorialType>{TutorialType::Game1, TutorialType::Game2, TutorialType::Challenge1,
                                             TutorialType::Challenge2}));
  EXPECT_GT(follower.Taps(), 10);

  // A restart: the profile from its file, a new scene.
  flow.reset();
  engine.reset();
  Start("new_player_again", {{1, {{1, ShippedMap(1)}, {2, ShippedMap(2)}, {3, Row(4)}}}});
  ASSERT_EQ(user.Load(), General::DataUtils::LoadStatus::Loaded);
  AutoPlay();
  seen.clear();
  ASSERT_TRUE(playToWin([&] { flow->PlayLevel(1, 1); }));
  ASSERT_TRUE(playToWin(next));
  ASSERT_TRUE(playToWin([&] { PlayDaily(1, 3); }));
  EXPECT_TRUE(seen.empty());
}

TEST_F(TutorialTest, WithTutorialsSwitchedOffNoneIsShown) {
  Begin("tutorials_off", {{1, {{1, ShippedMap(1)}, {2, ShippedMap(2)}}}});
  EXPECT_TRUE(GameConfig::Parse(Resources::LoadRequiredText(GameConfigValues::AssetPath), "shipped").tutorials);
  EXPECT_FALSE(GameConfig::Parse(R"({"tutorials": false})", "test").tutorials);
  Tut().Init(false);
  EXPECT_TRUE(user.isTutorial1 && user.isTutorial2 && user.seeSelectTutorial && user.seeStartChallengeTutorial &&
              user.seeEndChallengeTutorial);
  EXPECT_EQ(user.challengeTutorialStep, int(ChallengeStep::Ready));
  ASSERT_TRUE(StartLevel(1, 1));
  engine->StepFrames(10);
  EXPECT_FALSE(Tut().IsActive());
  ASSERT_TRUE(StartLevel(1, 2));
  engine->StepFrames(10);
  EXPECT_FALSE(Tut().IsActive());
}

}  // namespace
}  // namespace TestSupport
