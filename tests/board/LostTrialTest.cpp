// A trial from records that may end once it can never be won: only lost Classic games without
// chameleons end early, and every game keeps its result and its draws.

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardTestSupport.h"
#include "board/BotController.h"
#include "board/MapData.h"
#include "board/PlainTrial.h"
#include "board/ShuffleUtils.h"
#include "board/TileUtils.h"
#include "board/Utils.h"

namespace TestSupport {
namespace {

struct LostTable {
  BoardController board{16, 18, 6};
  PoolController pool{false, false};
  TileController controller{board, pool};
};

// Four tiles of kind 0: a free pair taken first, one on layer 0 and a second put where the case
// says; a free pair of kind 1 and a panda beside it, which leaves once that pair has gone. A
// game played out leaves no objective, one that ended after its first move the panda's.
std::vector<TileData> PandaBoard(const TileData& second) {
  return {Rec(12, 0, 0, 0), Rec(12, 4, 0, 0), Rec(0, 0, 0, 0),
          second,           Rec(4, 8, 0, 1),  Rec(6, 8, 0, 0, ObjectiveType::PandaTile),
          Rec(10, 8, 0, 1)};
}

TEST(LostTrial, EndsOnlyLostClassicGamesWithoutChameleons) {
  struct Case {
    std::string name;
    std::vector<TileData> records;
    PlayMode mode;
    bool optIn;
    bool won;
    int objectivesLeft;
  };
  std::vector<TileData> powerup = PandaBoard(Rec(6, 0, 0, 0));
  powerup.push_back(Rec(0, 12, 0, 2, ObjectiveType::None, BlockerType::None, PowerupType::Lightning));
  std::vector<TileData> chameleon = PandaBoard(Rec(0, 0, 1, 0));
  chameleon.push_back(Rec(0, 12, 0, 3, ObjectiveType::CharmeleonTile));
  chameleon.push_back(Rec(4, 12, 0, 3));
  std::vector<TileData> wrapped = PandaBoard(Rec(2, 0, 0, 0, ObjectiveType::None, BlockerType::UpgradedWrap));
  const std::vector<TileData> stacked = PandaBoard(Rec(0, 0, 1, 0));
  std::vector<TileData> odd = stacked;
  odd.erase(odd.begin() + 3);
  const Case cases[] = {
      {"the last two of a class one on the other", stacked, PlayMode::Classic, true, false, 1},
      {"the same, not asked for", stacked, PlayMode::Classic, false, false, 0},
      {"the same in Collect mode, won by the panda", stacked, PlayMode::Collect, true, true, 0},
      {"a class of three tiles", odd, PlayMode::Classic, true, false, 1},
      {"a power-up", powerup, PlayMode::Classic, true, false, 1},
      {"a chameleon on the board", chameleon, PlayMode::Classic, true, false, 0},
      {"the last two apart", PandaBoard(Rec(6, 0, 0, 0)), PlayMode::Classic, true, true, 0},
      // Lost as well (the wrap never opens beside its partner) but not found so: played out.
      {"a four-sided wrap beside the other", wrapped, PlayMode::Classic, true, false, 0},
  };
  for (const Case& c : cases) {
    LostTable table;
    auto trial = std::make_unique<PlainTrial>();
    if (c.optIn) trial->EndLostGamesEarly();
    MapData map;
    map.tiles = c.records;
    map.playMode = c.mode;
    const int n = static_cast<int>(map.tiles.size());
    Utils::Rand().Seed(7);
    const std::optional<bool> won = trial->PlayMap(table.controller, map, n);
    ASSERT_TRUE(won.has_value()) << c.name;
    EXPECT_EQ(*won, c.won) << c.name;
    EXPECT_EQ(table.controller.objectiveTileNb, c.objectivesLeft) << c.name;

    // A live board is brought up to date from the whole game, which leaves no objective.
    table.controller.Init(map, n, false, false);
    ASSERT_TRUE(trial->Begin(table.controller)) << c.name;
    EXPECT_EQ(trial->PlaySmart(), c.won) << c.name;
    EXPECT_EQ(table.controller.objectiveTileNb, 0) << c.name;
    table.controller.Clear(true);
  }
}

// Layered boards with every special tile but the fence (chameleons on some seeds), dealt so
// that some games are won: the trial that ends early and the one played out must agree on
// the result and on the random state after, as the whole deal, as a band and while drawing.
TEST(LostTrial, EndsNoGameThatCouldBeWon) {
  constexpr ObjectiveType animals[] = {ObjectiveType::PandaTile, ObjectiveType::OstrichTile, ObjectiveType::BeaverTile,
                                       ObjectiveType::RabbitTile};
  constexpr BlockerType blockers[] = {BlockerType::Frozen, BlockerType::Flip, BlockerType::NormalWrap,
                                      BlockerType::UpgradedWrap, BlockerType::Hidden};
  LostTable dealer, early, full;
  BotController bot;
  auto ends = std::make_unique<PlainTrial>();
  auto plays = std::make_unique<PlainTrial>();
  ends->EndLostGamesEarly();
  int won = 0;
  int endedEarly = 0;
  for (uint64_t seed = 1; seed <= 150; ++seed) {
    Random dice(seed);
    bool used[6][16][18] = {};
    MapData map;
    const int layers = 2 + dice.Next(5);
    for (int l = 0; l < layers; ++l)
      for (int attempt = 0; attempt < 300; ++attempt) {
        const int size = dice.Next(100) < 6 ? 4 : 2;
        const int x = dice.Next(17 - size);
        const int y = dice.Next(19 - size);
        bool fits = true;
        bool rests = l == 0;
        for (int i = 0; i < size; ++i)
          for (int j = 0; j < size; ++j) {
            fits = fits && !used[l][x + i][y + j];
            rests = rests || used[l - 1][x + i][y + j];
          }
        if (!fits || !rests) continue;
        for (int i = 0; i < size; ++i)
          for (int j = 0; j < size; ++j) used[l][x + i][y + j] = true;
        TileData r = Rec(x, y, l, 0, ObjectiveType::None, BlockerType::None, PowerupType::None, size);
        if (dice.Next(100) < 8) r.objectiveType = animals[dice.Next(static_cast<int>(std::size(animals)))];
        if (seed % 4 == 0 && dice.Next(100) < 6) r.objectiveType = ObjectiveType::CharmeleonTile;
        if (dice.Next(100) < 12) r.blockerType = blockers[dice.Next(static_cast<int>(std::size(blockers)))];
        if (seed % 5 == 0 && dice.Next(100) < 2) r.powerupType = PowerupType::Lightning;
        map.tiles.push_back(r);
      }
    // Even counts of dealt tiles, of frozen ones and of each animal matched by its animal, or
    // no deal is ever cleared.
    int beavers = 0;
    int rabbits = 0;
    for (const TileData& r : map.tiles) {
      beavers += r.objectiveType == ObjectiveType::BeaverTile;
      rabbits += r.objectiveType == ObjectiveType::RabbitTile;
    }
    for (TileData& r : map.tiles) {
      int& animal = r.objectiveType == ObjectiveType::BeaverTile ? beavers : rabbits;
      if ((r.objectiveType == ObjectiveType::BeaverTile || r.objectiveType == ObjectiveType::RabbitTile) &&
          animal % 2 == 1) {
        r.objectiveType = ObjectiveType::PandaTile;
        --animal;
      }
    }
    EvenOut(map, ObjectiveType::PandaTile);
    const int n = static_cast<int>(map.tiles.size());
    std::vector<TileData*> band;
    for (TileData& r : map.tiles) band.push_back(&r);
    for (int deal = 0; deal < 3; ++deal) {
      Utils::Rand().Seed(seed * 10 + deal);
      if (deal < 2)
        ShuffleUtils::ShuffleTileType(bot, dealer.controller, map.tiles.data(), n);
      else
        ShuffleUtils::ShuffleTileType(map.tiles.data(), n);
      for (int game = 0; game < 3; ++game) {
        std::optional<bool> results[2];
        std::vector<uint64_t> random[2];
        int objectives[2] = {};
        for (int side = 0; side < 2; ++side) {
          LostTable& table = side == 0 ? early : full;
          PlainTrial& trial = side == 0 ? *ends : *plays;
          Utils::Rand().Seed(seed + 1000 * static_cast<uint64_t>(deal));
          results[side] = game == 0 ? trial.PlayMap(table.controller, map, n)
                                    : trial.PlayRecords(table.controller, band.data(), n, game == 2);
          objectives[side] = table.controller.objectiveTileNb;
          random[side] = {Utils::Rand().Draws(), static_cast<uint64_t>(Utils::Rand().Next(1 << 30))};
        }
        ASSERT_TRUE(results[0].has_value() && results[1].has_value()) << "seed " << seed;
        EXPECT_EQ(*results[0], *results[1]) << "seed " << seed << " deal " << deal << " game " << game;
        EXPECT_EQ(random[0], random[1]) << "seed " << seed << " deal " << deal << " game " << game;
        won += *results[1];
        endedEarly += objectives[0] != objectives[1];
      }
      if (HasFailure()) return;
    }
  }
  EXPECT_GT(won, 15);
  EXPECT_GT(endedEarly, 100);  // games that ended early with objectives still on the board
}

}  // namespace
}  // namespace TestSupport
