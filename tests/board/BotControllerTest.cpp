// The automatic player: the order in which a step prefers pairs, the effects it carries out
// itself, the hint, and the dumb player's count.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Extensions.h"
#include "board/BoardObserver.h"
#include "board/BoardTestSupport.h"
#include "board/BotController.h"

namespace Lumora::Test {
namespace {

std::string Cell(const Tile& t) {
  return std::to_string(t.gridX) + "-" + std::to_string(t.gridY) + "-" + std::to_string(t.gridL);
}

// Notes every move of the board as "x-y-l+x-y-l", a lone tile as "x-y-l", a thaw as "thaw:...".
class MoveLog final : public IBoardObserver {
 public:
  std::vector<std::string> moves;
  const Tile* watched = nullptr;  // its face and objective are noted with every move
  std::vector<bool> watchedUp;
  std::vector<ObjectiveType> watchedObjective;

  void OnPairRemoved(const Tile& a, const Tile* b) override {
    moves.push_back(b != nullptr ? Cell(a) + "+" + Cell(*b) : Cell(a));
    Note();
  }
  void OnFrozenThawed(const Tile& a, const Tile& b) override {
    moves.push_back("thaw:" + Cell(a) + "+" + Cell(b));
    Note();
  }

 private:
  void Note() {
    if (watched == nullptr) return;
    watchedUp.push_back(watched->IsUp());
    watchedObjective.push_back(watched->objectiveType);
  }
};

class BotControllerTest : public BoardTest {
 protected:
  void SetUp() override {
    Utils::Rand().Seed(7);
    controller.observer = &log;
  }
  BotController bot;
  MoveLog log;
};

// Free tiles, set apart so nothing touches: five to a row, three cells apart, rows four apart.
TileData Free(int i, int type, ObjectiveType objective = ObjectiveType::None, BlockerType blocker = BlockerType::None) {
  return Rec(3 * (i % 5), 4 * (i / 5), 0, type, objective, blocker);
}

TEST_F(BotControllerTest, PlayDumpOnAWonBoardCountsOneAndDrawsNothing) {
  Build({});
  const uint64_t draws = Utils::Rand().Draws();
  int move = 0;
  EXPECT_TRUE(bot.PlayDump(controller, move));
  EXPECT_EQ(move, 1);
  EXPECT_EQ(Utils::Rand().Draws(), draws);
}

TEST_F(BotControllerTest, PlayDumpCountsStepsOrReportsStuck) {
  Build({Free(0, 1), Free(1, 2), Free(2, 1), Free(3, 2), Free(4, 3), Free(5, 3)});
  int move = 0;
  EXPECT_TRUE(bot.PlayDump(controller, move));
  EXPECT_EQ(move, 4);

  controller.Clear(true);
  Build({Free(0, 1), Free(1, 2)});
  EXPECT_FALSE(bot.PlayDump(controller, move));
  EXPECT_EQ(move, -1);
}

TEST_F(BotControllerTest, PlayDumpIsRepeatableWithTheSameSeed) {
  std::vector<TileData> records;
  for (int i = 0; i < 20; ++i) records.push_back(Free(i, i % 4));
  auto play = [&](uint64_t seed) {
    controller.Clear(true);
    log.moves.clear();
    Build(records);
    Utils::Rand().Seed(seed);
    bot.PlayDump(controller);
    return log.moves;
  };
  EXPECT_EQ(play(3), play(3));
  EXPECT_NE(play(3), play(4));
}

TEST_F(BotControllerTest, PlaySmartTakesTheLastPlainPairOfTheReversedList) {
  // Live positions 0..3; the reversed list scans (3, 2, 1, 0) and keeps its last pair.
  Build({Free(0, 1), Free(1, 1), Free(2, 2), Free(3, 2)});
  EXPECT_TRUE(bot.PlaySmart(controller));
  ASSERT_EQ(log.moves.size(), 2u);
  EXPECT_EQ(log.moves[0], "3-0-0+0-0-0");
  EXPECT_EQ(log.moves[1], "9-0-0+6-0-0");
}

TEST_F(BotControllerTest, FindSmartReturnsTheFirstPairOfTheReversedListWithoutPlaying) {
  Build({Free(0, 1), Free(1, 1), Free(2, 2), Free(3, 2)});
  Tile* a = nullptr;
  Tile* b = nullptr;
  ASSERT_TRUE(bot.FindSmart(controller, a, b));
  EXPECT_EQ(a, controller.GetTiles()[3]);
  EXPECT_EQ(b, controller.GetTiles()[2]);
  EXPECT_EQ(controller.GetTiles().Count(), 4);

  controller.Clear(true);
  Build({Free(0, 1), Free(1, 2)});
  a = b = controller.GetTiles()[0];
  EXPECT_FALSE(bot.FindSmart(controller, a, b));
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(b, nullptr);
}

// Each case: the board, and the move the first step makes.
struct FirstStepCase {
  const char* name;
  std::vector<TileData> records;
  std::string firstMove;
};

class BotFirstStepTest : public BotControllerTest, public ::testing::WithParamInterface<FirstStepCase> {};

TEST_P(BotFirstStepTest, StepPrefersObjectiveThenBlockerThenPlainPairs) {
  Build(GetParam().records);
  bot.PlaySmart(controller);
  ASSERT_FALSE(log.moves.empty());
  EXPECT_EQ(log.moves[0], GetParam().firstMove);
}

INSTANTIATE_TEST_SUITE_P(
    Preferences, BotFirstStepTest,
    ::testing::Values(
        // Rabbits match whatever their kinds and go before the plain pairs around them.
        FirstStepCase{"RabbitPair",
                      {Free(0, 1), Free(1, 1), Free(2, 5, ObjectiveType::RabbitTile), Free(3, 2), Free(4, 2),
                       Free(5, 6, ObjectiveType::RabbitTile)},
                      "0-4-0+6-0-0"},
        // A chameleon is matched by kind, and its pair goes first.
        FirstStepCase{"ChameleonPair",
                      {Free(0, 1), Free(1, 1), Free(2, 4), Free(3, 4, ObjectiveType::CharmeleonTile)},
                      "9-0-0+6-0-0"},
        // Of two objective pairs the first of the scan is taken: the reversed list starts
        // with the elephants.
        FirstStepCase{"FirstObjectivePair",
                      {Free(0, 1, ObjectiveType::RabbitTile), Free(1, 1, ObjectiveType::RabbitTile),
                       Free(2, 1, ObjectiveType::ElephantTile), Free(3, 1, ObjectiveType::ElephantTile)},
                      "9-0-0+6-0-0"},
        // A pair with a blocker (here hidden faces, which the player never reveals) beats a
        // plain pair that comes later in the scan.
        FirstStepCase{"BlockerPair",
                      {Free(0, 1), Free(1, 1), Free(2, 3, ObjectiveType::None, BlockerType::Hidden),
                       Free(3, 3, ObjectiveType::None, BlockerType::Hidden)},
                      "9-0-0+6-0-0"},
        // Of the blocker pairs the last of the scan wins, a frozen pair included: the
        // frozen tiles stand last in the live list, so first in the reversed one.
        FirstStepCase{
            "LastBlockerPair",
            {Free(0, 3, ObjectiveType::None, BlockerType::Hidden), Free(1, 3, ObjectiveType::None, BlockerType::Hidden),
             Free(2, 5, ObjectiveType::None, BlockerType::Frozen),
             Free(3, 8, ObjectiveType::None, BlockerType::Frozen)},
            "3-0-0+0-0-0"},
        // A frozen pair standing first in the live list is the last of the scan: thawed.
        FirstStepCase{
            "FrozenPairThawed",
            {Free(0, 5, ObjectiveType::None, BlockerType::Frozen), Free(1, 8, ObjectiveType::None, BlockerType::Frozen),
             Free(2, 3, ObjectiveType::None, BlockerType::Hidden),
             Free(3, 3, ObjectiveType::None, BlockerType::Hidden)},
            "thaw:3-0-0+0-0-0"}),
    [](const ::testing::TestParamInfo<FirstStepCase>& info) { return std::string(info.param.name); });

TEST_F(BotControllerTest, ThawIsAStepWithoutFlipAndFreesTheFrozenPanda) {
  // A frozen panda and a frozen plain tile thaw together; the panda, free and without ice,
  // leaves in the same step; the flip tile (face down after Init) turns only after a real move.
  Build({Free(0, 3, ObjectiveType::PandaTile, BlockerType::Frozen),
         Free(1, 3, ObjectiveType::None, BlockerType::Frozen), Free(2, 3),
         Free(3, 7, ObjectiveType::None, BlockerType::Flip), Free(5, 7)});
  Tile* flip = controller.FindTileAt(9, 0, 0);
  ASSERT_FALSE(flip->IsUp());
  log.watched = flip;
  EXPECT_TRUE(bot.PlaySmart(controller));
  EXPECT_EQ(log.moves, (std::vector<std::string>{"thaw:3-0-0+0-0-0", "0-0-0", "6-0-0+3-0-0", "0-4-0+9-0-0"}));
  EXPECT_EQ(log.watchedUp, (std::vector<bool>{false, false, false, true}));
}

TEST_F(BotControllerTest, SelfDestructiveChainsLeaveWithinTheStepThatStartedThem) {
  // Row 0: a(0) panda(2) panda(4) c(6) d(8). Taking a frees the first panda, whose leaving
  // frees the second, whose leaving frees c.
  Build({Rec(0, 0, 0, 1), Rec(2, 0, 0, 0, ObjectiveType::PandaTile), Rec(4, 0, 0, 0, ObjectiveType::PandaTile),
         Rec(6, 0, 0, 2), Rec(8, 0, 0, 2), Rec(0, 6, 0, 1)});
  EXPECT_TRUE(bot.PlaySmart(controller));
  EXPECT_EQ(log.moves, (std::vector<std::string>{"0-6-0+0-0-0", "2-0-0", "4-0-0", "8-0-0+6-0-0"}));
}

TEST_F(BotControllerTest, ChameleonHandOverMakesTheNeighbourTheNewChameleon) {
  // Row 0: a, chameleon, h, z; h is blocked on both sides. Row 4 holds the partners.
  Build({Rec(0, 0, 0, 1), Rec(2, 0, 0, 4, ObjectiveType::CharmeleonTile), Rec(4, 0, 0, 9), Rec(6, 0, 0, 2),
         Rec(0, 4, 0, 4), Rec(3, 4, 0, 1), Rec(6, 4, 0, 9), Rec(9, 4, 0, 2)});
  log.watched = controller.FindTileAt(4, 0, 0);
  EXPECT_TRUE(bot.PlaySmart(controller));
  // a goes first (the last plain pair), which frees the chameleon; its pair goes next and h,
  // its only plain neighbour, takes over; h's own pair is then an objective pair, and so on.
  EXPECT_EQ(log.moves, (std::vector<std::string>{"3-4-0+0-0-0", "0-4-0+2-0-0", "6-4-0+4-0-0", "9-4-0+6-0-0"}));
  ASSERT_EQ(log.watchedObjective.size(), 4u);
  EXPECT_EQ(log.watchedObjective[1], ObjectiveType::None);
  EXPECT_EQ(log.watchedObjective[2], ObjectiveType::CharmeleonTile);
}

// The step as the rules state it, pair by pair: every pair (a, b), a before b, the first
// objective pair taken at once, the last blocker pair and the last plain pair remembered.
class ReferencePlayer {
 public:
  bool Play(TileController& tc, bool isDump) {
    for (;;) {
      if (tc.IsWin()) return true;
      std::vector<Tile*> list;
      const FixedList<Tile*>& tiles = tc.GetTiles();
      for (int k = 0; k < tiles.Count(); ++k) {
        Tile* t = tiles[isDump ? k : tiles.Count() - 1 - k];
        if (t->CanChoose()) list.push_back(t);
      }
      if (isDump) Extensions::Shuffle(list, static_cast<int>(list.size()));
      if (!Step(tc, list)) return false;
    }
  }

 private:
  static bool Step(TileController& tc, const std::vector<Tile*>& list) {
    Tile* block[2] = {nullptr, nullptr};
    Tile* plain[2] = {nullptr, nullptr};
    for (size_t i = 0; i < list.size(); ++i) {
      for (size_t j = i + 1; j < list.size(); ++j) {
        Tile* a = list[i];
        Tile* b = list[j];
        if (!tc.CanMatch(*a, *b)) continue;
        if (a->blockerType == BlockerType::Frozen && b->blockerType == BlockerType::Frozen) {
          block[0] = a, block[1] = b;
        } else if (a->objectiveType != ObjectiveType::None || b->objectiveType != ObjectiveType::None) {
          Take(tc, a, b);
          return true;
        } else if (a->blockerType == BlockerType::None && b->blockerType == BlockerType::None) {
          plain[0] = a, plain[1] = b;
        } else {
          block[0] = a, block[1] = b;
        }
      }
    }
    if (block[0] != nullptr && block[0]->blockerType == BlockerType::Frozen &&
        block[1]->blockerType == BlockerType::Frozen) {
      std::optional<AffectedTilesInfo> info = tc.RemoveFrozen(block[0], block[1]);
      if (info) BotController::HandleAfftected(tc, *info, nullptr, nullptr);
      return true;
    }
    Tile** pair = block[0] != nullptr ? block : plain;
    if (pair[0] == nullptr) return false;
    Take(tc, pair[0], pair[1]);
    return true;
  }
  static void Take(TileController& tc, Tile* a, Tile* b) {
    AffectedTilesInfo info = tc.Remove(a, b, true);
    BotController::HandleAfftected(tc, info, a, b);
    tc.Flip(true);
  }
};

// A random crowded board with every kind of special tile the player meets.
std::vector<TileData> RandomSpecialBoard(Random& random, int round) {
  static constexpr ObjectiveType objectives[] = {ObjectiveType::RabbitTile, ObjectiveType::ElephantTile,
                                                 ObjectiveType::CharmeleonTile, ObjectiveType::PandaTile,
                                                 ObjectiveType::OstrichTile};
  static constexpr BlockerType blockers[] = {BlockerType::Hidden, BlockerType::Frozen, BlockerType::NormalWrap,
                                             BlockerType::UpgradedWrap, BlockerType::Flip};
  std::vector<TileData> records;
  for (int l = 0; l < 3; ++l) {
    for (int y = l; y + 2 <= 18 - l; y += 2) {
      for (int x = l; x + 2 <= 16 - l; x += 2) {
        if (random.Next(3) == 0) continue;
        // Mostly a few single kinds; some near and in the two groups, past the last kind, and
        // now and then a negative one (still a single kind to the kind rule).
        int kind = random.Next(4) == 0 ? 30 + random.Next(15) : random.Next(8);
        if (round % 10 == 9 && random.Next(8) == 0) kind = -1 - random.Next(2);
        TileData r = Rec(x, y, l, kind);
        if (random.Next(6) == 0) r.objectiveType = objectives[random.Next(5)];
        if (random.Next(6) == 0) r.blockerType = blockers[random.Next(5)];
        if (random.Next(30) == 0) r.powerupType = random.Next(2) == 0 ? PowerupType::Time : PowerupType::Move;
        records.push_back(r);
      }
    }
  }
  return records;
}

TEST_F(BotControllerTest, PlayersMoveExactlyAsTheFullPairScanOnRandomSpecialBoards) {
  Random random(2024);
  ReferencePlayer reference;
  int thaws = 0;
  int lone = 0;
  for (int round = 0; round < 120; ++round) {
    const std::vector<TileData> records = RandomSpecialBoard(random, round);
    const bool isDump = round % 2 == 1;
    auto play = [&](auto&& player) {
      controller.Clear(true);
      log.moves.clear();
      Build(records);
      Utils::Rand().Seed(round);
      const bool result = player();
      return std::make_pair(result, log.moves);
    };
    const auto mine = play([&] { return isDump ? bot.PlayDump(controller) : bot.PlaySmart(controller); });
    const auto theirs = play([&] { return reference.Play(controller, isDump); });
    ASSERT_EQ(mine, theirs) << "round " << round;
    ASSERT_GT(mine.second.size(), 3u) << "round " << round;
    for (const std::string& move : mine.second) {
      thaws += move.rfind("thaw:", 0) == 0;
      lone += move.find('+') == std::string::npos;
    }
  }
  // The boards did reach the thaw and the self-destruction paths.
  EXPECT_GT(thaws, 10);
  EXPECT_GT(lone, 10);
}

TEST_F(BotControllerTest, StuckBoardStopsWithFalse) {
  // The top tile covers its twin: the only pair can never be taken.
  Build({Rec(0, 0, 0, 5), Rec(0, 0, 1, 5)});
  EXPECT_FALSE(bot.PlaySmart(controller));
  EXPECT_TRUE(log.moves.empty());
}

}  // namespace
}  // namespace Lumora::Test
