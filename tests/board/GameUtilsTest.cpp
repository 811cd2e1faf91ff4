// The searches for a solvable deal: the whole-board search and its stop flag, the creator's
// synchronous start, the in-game shuffle with its kind budgets and stuck-board move, and the
// game's level start on a worker thread with its time limit.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/Log.h"
#include "board/BoardObserver.h"
#include "board/BoardTestSupport.h"
#include "board/BotController.h"
#include "board/GameUtils.h"
#include "board/ShuffleUtils.h"
#include "board/UndoData.h"

namespace TestSupport {
namespace {

// Layers of side-by-side tiles, each layer shifted one cell up and right from the one below.
std::vector<TileData> Stacked(const std::vector<std::pair<int, int>>& layerSizes) {
  std::vector<TileData> records;
  for (int l = 0; l < static_cast<int>(layerSizes.size()); ++l)
    for (int r = 0; r < layerSizes[l].second; ++r)
      for (int c = 0; c < layerSizes[l].first; ++c) records.push_back(Rec(l + 2 * c, l + 2 * r, l, 99));
  return records;
}

std::vector<TileData> Pyramid() { return Stacked({{6, 4}, {4, 2}}); }

// Never won: a hidden panda on top neither matches nor leaves by itself.
std::vector<TileData> NeverWon(std::vector<TileData> records) {
  records.push_back(
      Rec(6, 6, static_cast<int>(records.back().gridL) + 1, 7, ObjectiveType::PandaTile, BlockerType::Hidden));
  return records;
}

std::map<int, int> KindCounts(const std::vector<TileData>& records) {
  std::map<int, int> counts;
  for (const TileData& r : records)
    if (r.objectiveType == ObjectiveType::None) ++counts[r.type];
  return counts;
}

// Counts removals; can raise a stop flag at a given count.
class RemovalCounter final : public IBoardObserver {
 public:
  int removals = 0;
  int stopAt = -1;
  std::atomic<bool>* stop = nullptr;
  void OnPairRemoved(const Tile&, const Tile*) override {
    if (++removals == stopAt) stop->store(true);
  }
  void OnFrozenThawed(const Tile&, const Tile&) override {}
};

// Keeps the debug log's lines for the test's life.
class LogLines {
 public:
  LogLines() {
    previous_ = SetLogSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
  }
  ~LogLines() { SetLogSink(previous_); }
  int Count(const std::string& line) const {
    int n = 0;
    for (const std::string& l : lines) n += l == line;
    return n;
  }
  std::vector<std::string> lines;  // read only after the threads that log have ended

 private:
  LogSink previous_;
};

const std::string OutOfTimeLine = "------------------------ Out of time ------------------------";
const std::string UnresolvedLine = "Can't resolve this for the first try";

class GameUtilsTest : public BoardTest {
 protected:
  void SetUp() override { Utils::Rand().Seed(21); }

  // Whether the smart player clears the records as dealt, on a board of its own.
  static bool Clears(const std::vector<TileData>& records) {
    BoardController otherBoard(16, 18, 6);
    PoolController otherPool(false, false);
    TileController other(otherBoard, otherPool);
    other.Init(records.data(), static_cast<int>(records.size()));
    BotController bot;
    const bool won = bot.PlaySmart(other);
    other.Clear(true);
    return won;
  }
  bool AnyViewlessIdleTile() const {
    for (const Tile* t : pool.GetTiles())
      if (t->view == nullptr) return true;
    return false;
  }
};

TEST_F(GameUtilsTest, WholeBoardSearchKeepsADealThePlayerClears) {
  map.tiles = Pyramid();
  pool.withView = true;
  EXPECT_TRUE(GameUtils::GenMapCore(map, controller, &pool));
  EXPECT_EQ(controller.GetTiles().Count(), 0);
  EXPECT_TRUE(pool.withView);
  EXPECT_FALSE(AnyViewlessIdleTile());
  EXPECT_TRUE(Clears(map.tiles));
  for (const auto& [kind, count] : KindCounts(map.tiles)) EXPECT_EQ(count % 2, 0) << kind;
}

TEST_F(GameUtilsTest, WholeBoardSearchOfANeverWonBoardPlays500TrialsAndKeeps501stDeal) {
  // One band of one pair: a deal is one draw, a trial one removal.
  map.tiles = NeverWon({Rec(0, 0, 0, 99), Rec(4, 0, 0, 99)});
  RemovalCounter counter;
  controller.observer = &counter;
  const uint64_t draws = Utils::Rand().Draws();
  EXPECT_TRUE(GameUtils::GenMapCore(map, controller, nullptr));
  EXPECT_EQ(counter.removals, 500);
  EXPECT_EQ(Utils::Rand().Draws() - draws, 501u);
  EXPECT_EQ(controller.GetTiles().Count(), 0);
}

TEST_F(GameUtilsTest, StopFlagIsReadBetweenTrialGamesAndLeavesTheBoardEmpty) {
  map.tiles = NeverWon({Rec(0, 0, 0, 99), Rec(4, 0, 0, 99)});
  std::atomic<bool> stop{true};
  pool.withView = true;
  EXPECT_FALSE(GameUtils::GenMapCore(map, controller, &pool, &stop));
  EXPECT_EQ(controller.GetTiles().Count(), 0);
  EXPECT_FALSE(pool.withView);  // whoever deals next still plays trial games

  stop = false;
  RemovalCounter counter;
  counter.stopAt = 10;
  counter.stop = &stop;
  controller.observer = &counter;
  EXPECT_FALSE(GameUtils::GenMapCore(map, controller, &pool, &stop));
  EXPECT_EQ(counter.removals, 10);
  EXPECT_EQ(controller.GetTiles().Count(), 0);
}

TEST_F(GameUtilsTest, SyncStartLaysTheDealtBoardWithViewsUndoAndFreeTileTint) {
  FakeViews views{pool};
  map.tiles = Pyramid();
  pool.withView = true;
  GameUtils::GenMapSync(map, controller, board, &pool, true);
  const int n = static_cast<int>(map.tiles.size());
  ASSERT_EQ(controller.GetTiles().Count(), n);
  EXPECT_EQ(static_cast<int>(views.views.size()), n);  // trial tiles got none
  EXPECT_TRUE(controller.isSupportUndo);
  EXPECT_TRUE(controller.CanSeeFreeTile);
  for (int i = 0; i < n; ++i) {
    const Tile* tile = controller.GetTiles()[i];
    EXPECT_NE(tile->view, nullptr);
    EXPECT_EQ(tile->type, map.tiles[i].type);
    EXPECT_NE(tile->type, 99);
  }
}

TEST_F(GameUtilsTest, SyncStartWithoutShufflingKeepsTheStoredKinds) {
  map.tiles = Pyramid();
  GameUtils::GenMapSync(map, controller, board, &pool, false);
  ASSERT_EQ(controller.GetTiles().Count(), static_cast<int>(map.tiles.size()));
  for (const Tile* tile : controller.GetTiles()) EXPECT_EQ(tile->type, 99);
}

class InGameShuffleTest : public GameUtilsTest {
 protected:
  // Lays the records as the live board of a level (undo on), with kinds dealt in pairs.
  void Live(std::vector<TileData> records) {
    ShuffleUtils::ShuffleTileType(records.data(), static_cast<int>(records.size()));
    BuildMap(records, PlayMode::Classic, Direction::Left, false, true);
  }
  std::map<int, int> LiveKinds() const {
    std::map<int, int> counts;
    for (const Tile* t : controller.GetTiles()) ++counts[t->type];
    return counts;
  }
};

TEST_F(InGameShuffleTest, ShuffleDealsTheBoardsOwnKindsAndKeepsHistoryAndTint) {
  // Every kind twice or four times; the two ends of the top row of layer 0 match.
  std::vector<TileData> records = Pyramid();
  for (int i = 0; i < 24; ++i) records[i].type = (i / 6) * 3 + std::min(i % 6, 5 - i % 6);
  for (int i = 24; i < 32; ++i) records[i].type = 20 + ((i - 24) / 4) * 2 + std::min((i - 24) % 4, 3 - (i - 24) % 4);
  BuildMap(records, PlayMode::Classic, Direction::Left, false, true);
  controller.Remove(controller.FindTileAt(0, 6, 0), controller.FindTileAt(10, 6, 0), true);
  controller.CanSeeFreeTile = true;
  const std::map<int, int> kinds = LiveKinds();
  const int n = controller.GetTiles().Count();
  std::vector<GridPos3> cells;
  for (const Tile* t : controller.GetTiles()) cells.push_back({t->gridX, t->gridY, t->gridL});

  LogLines log;
  GameUtils::Shuffle(map, controller, board);
  ASSERT_EQ(controller.GetTiles().Count(), n);
  ASSERT_EQ(static_cast<int>(map.tiles.size()), n);
  EXPECT_EQ(LiveKinds(), kinds);  // every kind of the board, as often as before
  for (int i = 0; i < n; ++i) {
    const Tile* t = controller.GetTiles()[i];
    EXPECT_EQ((GridPos3{t->gridX, t->gridY, t->gridL}), cells[i]);
  }
  EXPECT_TRUE(controller.CanSeeFreeTile);
  EXPECT_TRUE(controller.isSupportUndo);
  EXPECT_EQ(controller.RemoveTiles.size(), 1u);
  EXPECT_TRUE(Clears(map.tiles));
  EXPECT_EQ(log.Count(UnresolvedLine), 0);
}

TEST_F(InGameShuffleTest, RejectedBandsDealOnlyTheKindsTheAcceptedBandsLeft) {
  // Band 0: four free tiles. Band 1: A, C, D on layer 1 and B on A, stuck whenever A and B
  // are paired (a third of the deals), so it is often rejected after band 0 was accepted.
  // Band 2: two free tiles. Every kind twice: a re-deal of band 1 that forgot what band 0
  // took would hand a kind out a third time.
  const std::vector<TileData> records = {Rec(0, 0, 0, 1),  Rec(4, 0, 0, 1), Rec(8, 0, 0, 2), Rec(12, 0, 0, 2),
                                         Rec(0, 6, 1, 3),  Rec(4, 6, 1, 3), Rec(8, 6, 1, 4), Rec(0, 6, 2, 4),
                                         Rec(4, 12, 2, 5), Rec(8, 12, 2, 5)};
  for (uint64_t seed = 0; seed < 20; ++seed) {
    controller.Clear(true);
    BuildMap(records, PlayMode::Classic, Direction::Left, false, true);
    const std::map<int, int> kinds = LiveKinds();
    Utils::Rand().Seed(seed);
    GameUtils::Shuffle(map, controller, board);
    EXPECT_EQ(LiveKinds(), kinds) << "seed " << seed;
  }
}

TEST_F(InGameShuffleTest, FlipTilesKeepTheirFacesThroughAShuffle) {
  // A free flip tile (face down after Init) and one blocked between two tiles (face up),
  // among plain tiles.
  std::vector<TileData> records = {Rec(0, 0, 0, 99, ObjectiveType::None, BlockerType::Flip), Rec(4, 0, 0, 99),
                                   Rec(6, 0, 0, 99, ObjectiveType::None, BlockerType::Flip), Rec(8, 0, 0, 99)};
  for (int i = 0; i < 8; ++i) records.push_back(Rec(3 * (i % 4), 4 + 4 * (i / 4), 0, 99));
  Live(records);
  ASSERT_FALSE(controller.FindTileAt(0, 0, 0)->IsUp());
  ASSERT_TRUE(controller.FindTileAt(6, 0, 0)->IsUp());
  GameUtils::Shuffle(map, controller, board);
  EXPECT_FALSE(controller.FindTileAt(0, 0, 0)->IsUp());
  EXPECT_TRUE(controller.FindTileAt(6, 0, 0)->IsUp());
}

TEST_F(InGameShuffleTest, FreeFlipTilesComeUpWhenNoDealClearsTheBoardAsItLies) {
  // Flip tiles turn only after a move: with the free ones face down and no pair among the
  // choosable tiles, every deal is stuck until they come up.
  const auto flip = [](int x, int y) { return Rec(x, y, 0, 99, ObjectiveType::None, BlockerType::Flip); };
  struct Case {
    const char* name;
    std::vector<TileData> records;
  };
  const std::vector<Case> cases = {
      {"two flip tiles closing in a plain one, and one more",
       {flip(5, 1), flip(9, 1), Rec(7, 0, 0, 99), Rec(6, 14, 0, 99)}},
      {"a flip tile and its partner", {flip(13, 14), Rec(4, 6, 0, 99)}},
  };
  for (const Case& c : cases) {
    controller.Clear(true);
    Live(c.records);
    for (const TileData& r : c.records) {
      if (r.blockerType == BlockerType::Flip) {
        ASSERT_FALSE(At(r.gridX, r.gridY)->IsUp()) << c.name;
      }
    }
    LogLines log;
    GameUtils::Shuffle(map, controller, board);
    EXPECT_TRUE(Clears(map.tiles)) << c.name;
    EXPECT_EQ(log.Count(UnresolvedLine), 0) << c.name;  // no tile had to move
    for (const TileData& r : c.records) {
      const Tile* t = At(r.gridX, r.gridY);
      ASSERT_NE(t, nullptr) << c.name;
      if (r.blockerType == BlockerType::Flip) {
        EXPECT_TRUE(t->IsUp()) << c.name;
      }
    }
  }
}

TEST_F(InGameShuffleTest, NarrowStuckBoardMovesItsHighestTileAndUndoPutsItBack) {
  // A pair stacked on one cell beside a hidden panda: no deal clears it. The pair at
  // (8, 0) and (12, 0) is taken first so the history has an entry to carry the move.
  Live({Rec(0, 0, 0, 99), Rec(0, 0, 1, 99), Rec(8, 0, 0, 99), Rec(12, 0, 0, 99),
        Rec(4, 4, 0, 7, ObjectiveType::PandaTile, BlockerType::Hidden)});
  Tile* top = controller.FindTileAt(0, 0, 1);
  ASSERT_NE(top, nullptr);
  controller.Remove(controller.FindTileAt(8, 0, 0), controller.FindTileAt(12, 0, 0), true);
  ASSERT_EQ(controller.RemoveTiles.size(), 1u);

  LogLines log;
  GameUtils::Shuffle(map, controller, board);
  EXPECT_EQ(log.Count(UnresolvedLine), 1);
  // The top tile moved to the first free 2 x 2 place on layer 0 near its cell.
  EXPECT_EQ(controller.FindTileAt(0, 0, 1), nullptr);
  EXPECT_NE(controller.FindTileAt(0, 2, 0), nullptr);
  EXPECT_EQ(controller.GetTiles().Count(), 3);

  std::vector<Tile*> undone;
  ASSERT_TRUE(controller.Undo(undone));
  EXPECT_EQ(undone.size(), 2u);
  EXPECT_NE(controller.FindTileAt(0, 0, 1), nullptr);
  EXPECT_EQ(controller.FindTileAt(0, 2, 0), nullptr);
}

TEST_F(InGameShuffleTest, WideStuckBoardKeepsItsCellsAfterThe500thDeal) {
  std::vector<TileData> records;
  for (int i = 0; i < 10; ++i) records.push_back(Rec(3 * (i % 5), 4 * (i / 5), 0, 99));
  Live(NeverWon(records));
  LogLines log;
  GameUtils::Shuffle(map, controller, board);
  EXPECT_EQ(log.Count(UnresolvedLine), 0);
  EXPECT_EQ(controller.GetTiles().Count(), 11);
  for (int i = 0; i < 10; ++i) EXPECT_NE(controller.FindTileAt(records[i].gridX, records[i].gridY, 0), nullptr);
}

// The pyramid with animals that leave by themselves, two matched by their animal, a
// chameleon and a wrap: trial deals the compact game plays from the records.
std::vector<TileData> PyramidWithAnimals() {
  std::vector<TileData> records = Pyramid();
  for (int i : {0, 7}) records[i].objectiveType = ObjectiveType::PandaTile;
  for (int i : {5, 10}) records[i].objectiveType = ObjectiveType::BeaverTile;
  records[26].objectiveType = ObjectiveType::CharmeleonTile;
  records[20].blockerType = BlockerType::UpgradedWrap;
  return records;
}

// The shuffle on its thread deals as the one in one go, and both as one whose every trial is
// laid (an observer watches): the same board, history and kinds, and the main thread's random
// source left in the same state; also a stuck narrow board's move.
TEST_F(InGameShuffleTest, ShuffleDealOnItsThreadDealsAsShuffle) {
  const std::vector<TileData> layouts[] = {
      Pyramid(),
      {Rec(0, 0, 0, 99), Rec(0, 0, 1, 99), Rec(8, 0, 0, 99), Rec(12, 0, 0, 99),
       Rec(4, 4, 0, 7, ObjectiveType::PandaTile, BlockerType::Hidden)},
      PyramidWithAnimals(),
  };
  for (const std::vector<TileData>& layout : layouts) {
    std::vector<int64_t> outcomes[3];
    for (int way = 0; way < 3; ++way) {
      const bool threaded = way == 1;
      BoardController otherBoard(16, 18, 6);
      PoolController otherPool(false, false);
      TileController live(otherBoard, otherPool);
      MapData level;
      level.tiles = layout;
      Utils::Rand().Seed(77);
      ShuffleUtils::ShuffleTileType(level.tiles.data(), static_cast<int>(level.tiles.size()));
      live.Init(level, static_cast<int>(level.tiles.size()), false, true);
      live.Remove(live.GetTiles()[2], live.GetTiles()[3], true);
      live.CanSeeFreeTile = true;
      if (threaded) {
        ShuffleDeal deal(level, live);
        deal.Start();
        deal.Finish();
      } else {
        RemovalCounter watcher;
        if (way == 2) live.observer = &watcher;
        GameUtils::Shuffle(level, live, otherBoard);
        live.observer = nullptr;
      }
      std::vector<int64_t>& out = outcomes[way];
      for (const Tile* t : live.GetTiles())
        for (int v :
             {t->gridX, t->gridY, t->gridL, t->type, static_cast<int>(t->IsUp()), static_cast<int>(t->IsBlock())})
          out.push_back(v);
      for (const TileData& r : level.tiles) out.push_back(r.type);
      out.push_back(static_cast<int64_t>(live.RemoveTiles.size()));
      for (const UndoData& entry : live.RemoveTiles) out.push_back(entry.replace.has_value());
      out.push_back(live.CanSeeFreeTile);
      out.push_back(static_cast<int64_t>(Utils::Rand().Draws()));
      out.push_back(Utils::Rand().Next(1 << 30));
      live.Clear(true);
    }
    EXPECT_EQ(outcomes[0], outcomes[1]);
    EXPECT_EQ(outcomes[0], outcomes[2]);
  }
}

// ---------------------------------------------------------------------------------------------

class LevelStartDealTest : public GameUtilsTest {
 protected:
  // Polls the way the game's routine does, once per (short) frame.
  static void WaitUntilReady(const LevelStartDeal& deal) {
    while (!deal.Poll()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void ExpectLaidAndHidden(int n) {
    ASSERT_EQ(controller.GetTiles().Count(), n);
    EXPECT_TRUE(controller.isSupportUndo);
    EXPECT_TRUE(controller.CanSeeFreeTile);
    for (const Tile* tile : controller.GetTiles()) {
      ASSERT_NE(tile->view, nullptr);
      EXPECT_FALSE(FakeViews::Of(tile).active);
    }
    EXPECT_TRUE(pool.withView);
    EXPECT_FALSE(AnyViewlessIdleTile());
  }
  FakeViews views{pool};
};

TEST_F(LevelStartDealTest, QuickDealEndsLongBeforeItsLimitAndLaysTheHiddenBoard) {
  map.tiles = Pyramid();
  pool.withView = true;
  LogLines log;
  LevelStartDeal deal(map, controller, &pool, true);
  // A limit of ten minutes: were the timer to sleep it out, Finish would outlast the test's
  // own time limit.
  deal.Start(600000, 3);
  WaitUntilReady(deal);
  deal.Finish();
  EXPECT_FALSE(deal.OutOfTime());
  EXPECT_GT(deal.ElapsedMs(), 0.0);
  EXPECT_LT(deal.ElapsedMs(), 600000.0);
  EXPECT_EQ(log.Count(OutOfTimeLine), 0);
  ExpectLaidAndHidden(static_cast<int>(map.tiles.size()));
  EXPECT_EQ(views.views.size(), map.tiles.size());
  EXPECT_TRUE(Clears(map.tiles));
}

TEST_F(LevelStartDealTest, SameSeedGivesTheSameDeal) {
  auto dealWith = [&](uint64_t seed) {
    controller.Clear(true);
    map.tiles = Pyramid();
    LevelStartDeal deal(map, controller, &pool, true);
    deal.Start(600000, seed);
    WaitUntilReady(deal);
    deal.Finish();
    std::vector<int> types;
    for (const TileData& r : map.tiles) types.push_back(r.type);
    return types;
  };
  EXPECT_EQ(dealWith(9), dealWith(9));
  EXPECT_NE(dealWith(9), dealWith(10));
}

TEST_F(LevelStartDealTest, OutOfTimeStopsTheSearchAndStartsWithABandCheckedDeal) {
  map.tiles = NeverWon(Stacked({{8, 9}, {7, 8}, {6, 7}}));
  pool.withView = true;
  LogLines log;
  LevelStartDeal deal(map, controller, &pool, true);
  deal.Start(1, 5);
  WaitUntilReady(deal);
  EXPECT_TRUE(deal.OutOfTime());
  deal.Finish();
  EXPECT_EQ(log.Count(OutOfTimeLine), 1);
  ExpectLaidAndHidden(static_cast<int>(map.tiles.size()));
  for (const auto& [kind, count] : KindCounts(map.tiles)) {
    EXPECT_NE(kind, 99);
    EXPECT_EQ(count % 2, 0) << kind;
  }
}

TEST_F(LevelStartDealTest, TheTimersDealRepeatsWithTheSeedToo) {
  auto outOfTimeDeal = [&](uint64_t seed) {
    controller.Clear(true);
    map.tiles = NeverWon(Stacked({{8, 9}, {7, 8}, {6, 7}}));
    LevelStartDeal deal(map, controller, &pool, true);
    deal.Start(1, seed);
    WaitUntilReady(deal);
    deal.Finish();
    EXPECT_TRUE(deal.OutOfTime());
    std::vector<int> types;
    for (const TileData& r : map.tiles) types.push_back(r.type);
    return types;
  };
  LogLines log;
  EXPECT_EQ(outOfTimeDeal(4), outOfTimeDeal(4));
  EXPECT_NE(outOfTimeDeal(4), outOfTimeDeal(6));
}

TEST_F(LevelStartDealTest, DestroyingARunningDealStopsItAndGivesThePoolItsViewsBack) {
  map.tiles = NeverWon(Stacked({{8, 9}, {7, 8}, {6, 7}}));
  pool.withView = true;
  LogLines log;
  {
    LevelStartDeal deal(map, controller, &pool, true);
    deal.Start(600000, 1);
    while (!deal.Searching()) std::this_thread::yield();
  }
  EXPECT_EQ(controller.GetTiles().Count(), 0);
  EXPECT_TRUE(pool.withView);
  EXPECT_FALSE(AnyViewlessIdleTile());
  EXPECT_EQ(log.Count(OutOfTimeLine), 0);
}

TEST_F(LevelStartDealTest, WithoutShufflingTheStoredKindsAreLaid) {
  map.tiles = Pyramid();
  pool.withView = true;
  LevelStartDeal deal(map, controller, &pool, false);
  deal.Start();
  WaitUntilReady(deal);
  deal.Finish();
  ExpectLaidAndHidden(static_cast<int>(map.tiles.size()));
  for (const Tile* tile : controller.GetTiles()) EXPECT_EQ(tile->type, 99);
}

}  // namespace
}  // namespace TestSupport
