#include "app/LevelFixture.h"

#include "app/WinningPopup.h"
#include "board/BotController.h"
#include "board/Config.h"
#include "data/GameConfig.h"
#include "gameplay/TapRules.h"
#include "gameplay/TileAssetHolder.h"
#include "gameplay/TileSprites.h"
#include "platform/UiSystem.h"

namespace TestSupport {
namespace {

// A row of kinds 1 3 2 1 with kinds 2 and 3 lying on its middle tiles: once the ends are
// matched, only the two top tiles are free and they do not match.
TestMap StuckAfterFirstPair() {
  TestMap m;
  m.tiles = {Rec(0, 0, 0, 1), Rec(2, 0, 0, 3), Rec(4, 0, 0, 2), Rec(6, 0, 0, 1), Rec(2, 0, 1, 2), Rec(4, 0, 1, 3)};
  return m;
}

// A flip tile and its partner beside two plain pairs, all free: the start turns the flip tile
// face down, the first pair turns it up and the second down again, which leaves no move.
TestMap FlipDownAfterSecondPair() {
  TestMap m;
  m.tiles = {Rec(0, 0, 0, 5, ObjectiveType::None, BlockerType::Flip),
             Rec(3, 0, 0, 1),
             Rec(6, 0, 0, 1),
             Rec(9, 0, 0, 2),
             Rec(12, 0, 0, 2),
             Rec(0, 4, 0, 5)};
  return m;
}

// Two matching tiles with a panda between them: the pair frees the panda, which leaves by itself.
TestMap PandaLast(PlayMode mode) {
  TestMap m;
  m.mode = mode;
  m.tiles = {Rec(0, 0, 0, 4), Rec(2, 0, 0, 0, ObjectiveType::PandaTile), Rec(4, 0, 0, 4)};
  return m;
}

TestMap Row(int n) {
  TestMap m;
  for (int i = 0; i < n; ++i) m.tiles.push_back(Rec(2 * i, 0, 0, i / 2));
  return m;
}

// Never won, so its level-start search plays all its trial games: 7 x 8 tiles and, on top, a
// hidden panda that neither matches nor leaves by itself.
TestMap LongDeal() {
  TestMap m;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 7; ++x) m.tiles.push_back(Rec(2 * x, 2 * y, 0, 0));
  m.tiles.push_back(Rec(6, 6, 1, 7, ObjectiveType::PandaTile, BlockerType::Hidden));
  return m;
}

class LevelFlowTest : public LevelFixture {};

TEST_F(LevelFlowTest, ALevelStartedWhileAnotherDealsEndsThatDealFirst) {
  Start("restart_while_dealing", {{1, {{1, LongDeal()}, {2, Row(4)}}}});
  ASSERT_TRUE(flow->PlayLevel(1, 1));
  ASSERT_TRUE(RunUntil([this] { return Manager().Dealing(); }, 1));
  ASSERT_TRUE(StartLevel(1, 2));
  EXPECT_EQ(Board().GetTiles().Count(), 4);
  EXPECT_EQ(Info().TileLeft(), 4);
}

// The deal's thread lays and lifts tiles: a tile set chosen meanwhile must wait for it.
TEST_F(LevelFlowTest, ATileSetChosenWhileDealingIsAppliedWhenTheDealEnds) {
  Start("skin_while_dealing", {{1, {{1, LongDeal()}}}});
  const int before = TileSprites::CurrentSet();
  const int other = before == 0 ? 1 : 0;
  ASSERT_TRUE(flow->PlayLevel(1, 1));
  ASSERT_TRUE(RunUntil([this] { return Manager().Dealing(); }, 1));
  Manager().UpdateSkin(other);
  EXPECT_EQ(TileSprites::CurrentSet(), before);
  ASSERT_TRUE(RunUntil([this] { return Manager().IsReady(); }, 30));
  EXPECT_EQ(TileSprites::CurrentSet(), other);
}

TEST_F(LevelFlowTest, SelectDeselectAndRefuseByTaps) {
  Start("taps", {{1, {{1, Row(6)}}}});
  user.isTutorial1 = false;  // pack 1 map 1 keeps the map's kinds: 0 0 1 1 2 2
  ASSERT_TRUE(StartLevel(1, 1));
  Tile* left = At(0, 0, 0);
  Tile* second = At(2, 0, 0);
  Tile* right = At(10, 0, 0);
  ASSERT_TRUE(left && second && right);
  auto* leftView = TileAssetHolder::Of(*left);
  ASSERT_NE(leftView, nullptr);

  Tap(*left);
  EXPECT_EQ(Controller().CurrentTile(), left);
  EXPECT_TRUE(leftView->IsSelectedLook());
  Tap(*left);
  EXPECT_EQ(Controller().CurrentTile(), nullptr);
  EXPECT_FALSE(leftView->IsSelectedLook());
  Tap(*left);
  EXPECT_EQ(Controller().CurrentTile(), left);
  // A blocked tile keeps the selection (and only shakes).
  Tap(*second);
  EXPECT_EQ(Controller().CurrentTile(), left);
  // A free tile that does not match takes the selection.
  Tap(*right);
  EXPECT_EQ(Controller().CurrentTile(), right);
  EXPECT_FALSE(leftView->IsSelectedLook());
  EXPECT_EQ(Board().GetTiles().Count(), 6);
}

TEST_F(LevelFlowTest, AMatchTakesThePairAddsTimeAndCountsTiles) {
  TestMap m;
  m.tiles = {Rec(0, 0, 0, 0), Rec(2, 0, 0, 1), Rec(4, 0, 0, 1), Rec(6, 0, 0, 0)};
  Start("match", {{1, {{1, m}}}});
  user.isTutorial1 = false;
  ASSERT_TRUE(StartLevel(1, 1));
  EXPECT_EQ(Info().TileLeft(), 4);
  Tile* a = At(0, 0, 0);
  Tile* b = At(6, 0, 0);
  Manager().Pause();  // the clock alone moves the score while playing: hold it for the check
  Manager().Play();
  Tap(*a);
  const float before = Info().CurrentScore();
  Tap(*b);
  // The pair leaves the board at once; its animation shows it.
  EXPECT_EQ(Board().GetTiles().Count(), 2);
  EXPECT_TRUE(Controller().IsAnim());
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Info().TileLeft(), 2);
  // Seconds added at the clap, less the frames played since.
  EXPECT_GT(Info().CurrentScore(), before + Config::MatchedTilesScore - 1.5f);
  Tap(*At(2, 0, 0));
  Tap(*At(4, 0, 0));
  ASSERT_TRUE(RunUntil([this] { return wins > 0; }, 5));
  EXPECT_EQ(lastStars, 3);
}

TEST_F(LevelFlowTest, AutoplayWinsAndShowsTheWonOverlay) {
  TestMap m;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) m.tiles.push_back(Rec(2 * x, 2 * y, 0, 0));
  for (int x = 0; x < 2; ++x) m.tiles.push_back(Rec(2 + 2 * x, 2, 1, 0));
  Start("autoplay", {{3, {{1, m}, {2, Row(4)}}}});
  ASSERT_TRUE(StartLevel(3, 1));
  EXPECT_EQ(Info().TileLeft(), 14);
  Autoplayer& player = AutoPlay();
  ASSERT_TRUE(RunUntil([this] { return wins > 0; }, 120));
  EXPECT_EQ(Board().GetTiles().Count(), 0);
  EXPECT_EQ(Info().TileLeft(), 0);
  EXPECT_EQ(player.Taps(), 14);
  EXPECT_GE(Info().CurrentScore(), 300 - 60);
  EXPECT_FALSE(Manager().IsPlaying());
  ASSERT_TRUE(RunUntil([this] { return flow->Ui().CurrentPopup() == &flow->Won(); }, 2));
  EXPECT_EQ(flow->Won().StarsShown(), "\u2605\u2605\u2605");
  // The next map starts from the overlay's key.
  engine->input().InjectKey(Platform::Key::N, true);
  engine->Step();
  engine->input().InjectKey(Platform::Key::N, false);
  ASSERT_TRUE(RunUntil([this] { return flow->MapId() == 2 && Manager().IsReady(); }, 5));
  EXPECT_EQ(Info().TileLeft(), 4);
  EXPECT_FALSE(flow->Ui().HasPopupShowed());
}

TEST_F(LevelFlowTest, AChainThatEmptiesTheBoardIsReportedAsWon) {
  Start("chain", {{2, {{1, PandaLast(PlayMode::Classic)}, {2, PandaLast(PlayMode::Collect)}}}});
  for (int map : {1, 2}) {
    wins = 0;
    ASSERT_TRUE(StartLevel(2, map)) << map;
    Tap(*At(0, 0, 0));
    Tap(*At(4, 0, 0));
    ASSERT_TRUE(RunUntil([this] { return wins > 0; }, 10)) << "map " << map;
    EXPECT_EQ(Board().objectiveTileNb, 0);
    EXPECT_EQ(Board().GetTiles().Count(), 0);
    // The overlay's Next key starts the following map (pack 2 map 2), taps reaching its board.
    ASSERT_TRUE(RunUntil([this] { return flow->Ui().HasPopupShowed(); }, 2));
    engine->input().InjectKey(Platform::Key::N, true);
    engine->Step();
    engine->input().InjectKey(Platform::Key::N, false);
    ASSERT_TRUE(RunUntil([this] { return !flow->Ui().HasPopupShowed(); }, 2));
  }
}

TEST_F(LevelFlowTest, ABoardLeftWithoutAMoveIsReshuffledForItsPrice) {
  Start("stuck", {{1, {{1, StuckAfterFirstPair()}}}});
  user.isTutorial1 = false;  // the map's own kinds
  ASSERT_TRUE(StartLevel(1, 1));
  Tap(*At(0, 0, 0));
  Tap(*At(6, 0, 0));
  // The match ends, no move is left: first the note says why, with the clock held and nothing
  // charged yet; then the board flies off, is dealt anew and drops back.
  ASSERT_TRUE(RunUntil([this] { return !flow->Screen().NoticeShown().empty(); }, 3));
  EXPECT_EQ(flow->Screen().NoticeShown(), "No more moves: shuffling");
  const float held = Info().CurrentScore();
  engine->StepSeconds(GamePlayScreen::NoMoveNoticeSeconds * 0.5f);
  EXPECT_EQ(Info().CurrentScore(), held);
  ASSERT_TRUE(RunUntil([&] { return Info().CurrentScore() <= held - GameConfigValues::ShuffleCost + 0.01f; }, 3));
  EXPECT_FALSE(flow->Screen().NoticeShown().empty());  // still up while the tiles fly
  const float charged = Info().CurrentScore();
  ASSERT_TRUE(Settle(10));
  engine->Step();
  EXPECT_TRUE(flow->Screen().NoticeShown().empty());
  EXPECT_EQ(Board().GetTiles().Count(), 4);
  std::vector<Tile*> scratch;
  EXPECT_FALSE(TapRules::HasNoMove(Board(), scratch));
  (void)charged;
  AutoPlay();
  ASSERT_TRUE(RunUntil([this] { return wins > 0; }, 30));
  // Time: 300 budget, minus the shuffle price, plus two pairs' seconds, minus the time played.
  EXPECT_LT(Info().CurrentScore(), 300 - GameConfigValues::ShuffleCost + 3 * Config::MatchedTilesScore);
}

TEST_F(LevelFlowTest, APairThatTurnsTheLastFlipTileDownIsReshuffledWithItFaceUp) {
  Start("flipdown", {{1, {{1, FlipDownAfterSecondPair()}}}});
  user.isTutorial1 = false;  // the map's own kinds
  ASSERT_TRUE(StartLevel(1, 1));
  ASSERT_FALSE(At(0, 0, 0)->IsUp());
  Tap(*At(3, 0, 0));
  Tap(*At(6, 0, 0));
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(At(0, 0, 0)->IsUp());
  Tap(*At(9, 0, 0));
  Tap(*At(12, 0, 0));
  // Left: the flip tile, face down again, and its partner. The no-move report starts the shuffle,
  // and since no deal clears the board with the flip tile face down, it comes up.
  ASSERT_TRUE(RunUntil([this] { return !Manager().IsPlaying(); }, 3));
  ASSERT_TRUE(Settle(10));
  ASSERT_EQ(Board().GetTiles().Count(), 2);
  EXPECT_TRUE(At(0, 0, 0)->IsUp());
  std::vector<Tile*> scratch;
  EXPECT_FALSE(TapRules::HasNoMove(Board(), scratch));
  AutoPlay();
  ASSERT_TRUE(RunUntil([this] { return wins > 0; }, 30));
}

TEST_F(LevelFlowTest, HelpsAreChargedOnlyWhenTheyAct) {
  Start("helps", {{4, {{1, Row(8)}}}});
  ASSERT_TRUE(StartLevel(4, 1));
  Manager().Pause();  // the clock stands still; helps need play
  const float start = Info().CurrentScore();
  Manager().DisplayFreeTile();
  EXPECT_EQ(Info().CurrentScore(), start);
  Manager().Play();
  // Free tiles: every press, on and off.
  const bool wasOn = Board().CanSeeFreeTile;
  Manager().DisplayFreeTile();
  Manager().DisplayFreeTile();
  EXPECT_EQ(Board().CanSeeFreeTile, wasOn);
  EXPECT_FLOAT_EQ(Info().CurrentScore(), start - 2 * GameConfigValues::DisplayCost);
  // Undo with nothing to take back costs nothing.
  Manager().ActivateUndoHelp();
  EXPECT_FLOAT_EQ(Info().CurrentScore(), start - 2 * GameConfigValues::DisplayCost);
  // A pair, then undo: two tiles back, the count raised, the price taken.
  BotController bot;
  Tile* a = nullptr;
  Tile* b = nullptr;
  ASSERT_TRUE(bot.FindSmart(Board(), a, b));
  Tap(*a);
  Tap(*b);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Info().TileLeft(), 6);
  const float beforeUndo = Info().CurrentScore();
  Manager().ActivateUndoHelp();
  EXPECT_EQ(Info().TileLeft(), 8);
  EXPECT_EQ(Board().GetTiles().Count(), 8);
  EXPECT_NEAR(Info().CurrentScore(), beforeUndo - GameConfigValues::UndoCost, 1e-3);
  // Hint: a pair exists, so it is charged.
  const float beforeHint = Info().CurrentScore();
  Manager().ActivateHintHelp();
  EXPECT_NEAR(Info().CurrentScore(), beforeHint - GameConfigValues::HintCost, 1e-3);
  // Shuffle: charged at once, the same tiles come back and play goes on.
  ASSERT_TRUE(Settle());
  const float beforeShuffle = Info().CurrentScore();
  Manager().ActivateShuffleHelp();
  EXPECT_NEAR(Info().CurrentScore(), beforeShuffle - GameConfigValues::ShuffleCost, 1e-3);
  EXPECT_FALSE(Manager().IsPlaying());
  ASSERT_TRUE(Settle(10));
  EXPECT_EQ(Board().GetTiles().Count(), 8);
  for (int i = 0; i < Board().GetTiles().Count(); ++i) {
    const Tile* t = Board().GetTiles()[i];
    const Mahjong::Vec3 place = Utils::GetTilePos(t->gridX, t->gridY, t->gridL, t->width, t->height);
    EXPECT_NEAR(t->Pos().y, place.y, 1e-3) << "tile " << i << " did not land " << t->Log();
  }
}

TEST_F(LevelFlowTest, APriceAboveTheSecondsLeftStopsTheClockAtZero) {
  TestMap m = Row(4);
  m.max = 3;
  Start("price", {{4, {{1, m}}}});
  ASSERT_TRUE(StartLevel(4, 1));
  Manager().ActivateShuffleHelp();
  EXPECT_EQ(Info().CurrentScore(), 0);
  ASSERT_TRUE(Settle(10));
  engine->StepFrames(30);
  EXPECT_EQ(Info().CurrentScore(), 0);
  EXPECT_EQ(Info().CurrentStar(), 0);
}

TEST_F(LevelFlowTest, TheClockRunsOnlyWhilePlaying) {
  Start("clock", {{4, {{1, Row(4)}}}});
  ASSERT_TRUE(flow->PlayLevel(4, 1));
  // The deal runs on its own thread and the falling-in follows: the clock waits for both.
  engine->StepFrames(2);
  EXPECT_FALSE(Manager().IsPlaying());
  ASSERT_TRUE(RunUntil([this] { return Manager().IsPlaying(); }));
  const float running = Info().CurrentScore();
  engine->StepSeconds(1);
  EXPECT_NEAR(Info().CurrentScore(), running - 1, 0.05f);
  // The pause button: the clock stops and the pause overlay shows; a tap on it resumes.
  engine->input().InjectKey(Platform::Key::Escape, true);
  engine->Step();
  engine->input().InjectKey(Platform::Key::Escape, false);
  engine->Step();
  ASSERT_TRUE(flow->Paused());
  const float paused = Info().CurrentScore();
  engine->StepSeconds(1);
  EXPECT_EQ(Info().CurrentScore(), paused);
  engine->input().InjectTap({270, 480});
  engine->StepFrames(3);
  EXPECT_FALSE(flow->Paused());
  EXPECT_TRUE(Manager().IsPlaying());
}

TestMap FullBoard() {
  TestMap m;
  for (int l = 0; l < 6; ++l)
    for (int y = 0; y < 9 - l; ++y)
      for (int x = 0; x < 8 - l; ++x) m.tiles.push_back(Rec(l + 2 * x, l + 2 * y, l, 0));
  m.max = 900;
  return m;
}

TEST_F(LevelFlowTest, TheFullBoardIsDealtShuffledTwiceAndPlayed) {
  Start("full", {{6, {{1, FullBoard()}}}});
  ASSERT_TRUE(StartLevel(6, 1));
  EXPECT_EQ(Board().GetTiles().Count(), 232);
  for (int round = 0; round < 2; ++round) {
    Manager().ActivateShuffleHelp();
    ASSERT_TRUE(Settle(20)) << "round " << round;
    EXPECT_EQ(Board().GetTiles().Count(), 232);
  }
  AutoPlay();
  ASSERT_TRUE(RunUntil([this] { return Info().TileLeft() <= 200; }, 60));
  Manager().ActivateShuffleHelp();
  ASSERT_TRUE(Settle(20));
}

}  // namespace
}  // namespace TestSupport
