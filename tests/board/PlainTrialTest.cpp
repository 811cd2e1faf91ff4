// The automatic players' compact game on boards of plain tiles against their ordinary game on
// the live board (which a listening observer forces): for the same seed both must make the
// same moves with the same draws and leave the same board, cells, undo history and pool.

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "board/BoardObserver.h"
#include "board/BoardTestSupport.h"
#include "board/BotController.h"
#include "board/GameUtils.h"
#include "board/PlainTrial.h"
#include "board/ShuffleUtils.h"
#include "board/TileUtils.h"
#include "board/UndoData.h"
#include "board/Utils.h"

namespace TestSupport {
namespace {

class Listener final : public IBoardObserver {
 public:
  void OnPairRemoved(const Tile&, const Tile* other) override {
    ++moves;
    alone += other == nullptr;
  }
  void OnFrozenThawed(const Tile&, const Tile&) override {}
  int moves = 0;
  int alone = 0;  // tiles that left by themselves
};

// Marks a size x size tile at (x, y) of layer l as laid when its cells are free and it rests on
// something (layer 0 rests on the table); false, marking nothing, otherwise.
template <size_t Layers>
bool Lay(bool (&used)[Layers][16][18], int x, int y, int l, int size) {
  bool fits = true;
  bool rests = l == 0;
  for (int i = 0; i < size; ++i)
    for (int j = 0; j < size; ++j) {
      fits = fits && !used[l][x + i][y + j];
      rests = rests || used[l - 1][x + i][y + j];
    }
  if (!fits || !rests) return false;
  for (int i = 0; i < size; ++i)
    for (int j = 0; j < size; ++j) used[l][x + i][y + j] = true;
  return true;
}

// A layered board of 2 x 2 tiles (with big, some 4 x 4 ones too) at any cell offset, each
// tile above layer 0 resting on something; kinds from the whole range and a little beyond
// (kinds that never match).
std::vector<TileData> PlainLayout(uint64_t seed, bool big = false) {
  Random dice(seed);
  bool used[6][16][18] = {};
  std::vector<TileData> records;
  const int layers = 2 + dice.Next(5);
  for (int l = 0; l < layers; ++l) {
    for (int attempt = 0; attempt < 400; ++attempt) {
      const int size = big && dice.Next(100) < 10 ? 4 : 2;
      const int x = dice.Next(17 - size);
      const int y = dice.Next(19 - size);
      if (!Lay(used, x, y, l, size)) continue;
      records.push_back(Rec(x, y, l, dice.Next(TileUtils::MaxNormalTile() + 2), ObjectiveType::None, BlockerType::None,
                            PowerupType::None, size));
    }
  }
  return records;
}

// Everything a game leaves behind, in one list of numbers.
// A trial played from records takes no tiles from the pool: withPool false leaves it out.
std::vector<int64_t> Outcome(TileController& controller, PoolController& pool, bool won, int move,
                             bool withPool = true) {
  std::vector<int64_t> out = {won, move, controller.GetTiles().Count(), controller.objectiveTileNb,
                              controller.isFenceOpen};
  for (const Tile* t : controller.GetTiles())
    for (int v :
         {t->gridX, t->gridY, t->gridL, t->type, static_cast<int>(t->IsBlock()), static_cast<int>(t->CanChoose()),
          static_cast<int>(t->isMarkedForDestroy), t->nodeLength, static_cast<int>(t->objectiveType),
          static_cast<int>(t->powerupType), static_cast<int>(t->blockerType), static_cast<int>(t->IsUp())})
      out.push_back(v);
  for (Node& node : controller.board().nodes())
    for (int l = 0; l < Node::MaxLayers; ++l) {
      const Tile* t = node.GetOccupied(l);
      out.push_back(t == nullptr ? -1 : t->gridX + 100 * t->gridY + 10000 * t->gridL);
    }
  for (const UndoData& entry : controller.RemoveTiles)
    for (int i = 0; i < entry.dataCount; ++i)
      for (int v : {entry.data[i].gridX, entry.data[i].gridY, entry.data[i].gridL, entry.data[i].type,
                    static_cast<int>(entry.data[i].objectiveType), static_cast<int>(entry.data[i].blockerType),
                    static_cast<int>(entry.data[i].isUp)})
        out.push_back(v);
  for (const Tile* t : withPool ? pool.GetTiles() : std::vector<Tile*>{})
    for (int v : {t->gridX, t->gridY, t->gridL, static_cast<int>(t->isMarkedForDestroy),
                  static_cast<int>(t->nodes[0] != nullptr)})
      out.push_back(v);
  out.push_back(static_cast<int64_t>(Utils::Rand().Draws()));
  out.push_back(Utils::Rand().Next(1 << 30));
  return out;
}

struct Table {
  explicit Table(bool destructive) : pool(false, destructive) {}
  BoardController board{16, 18, 6};
  PoolController pool;
  TileController controller{board, pool};
  BotController bot;
};

enum class Player { Smart, Dump };

// Every animal but the chameleon: those that leave by themselves (the ostrich too, without a
// fence) and those matched by their animal, the latter twice as often.
constexpr ObjectiveType Animals[] = {ObjectiveType::PandaTile,    ObjectiveType::MonkeyTile,  ObjectiveType::LionTile,
                                     ObjectiveType::PenguinTile,  ObjectiveType::OstrichTile, ObjectiveType::RabbitTile,
                                     ObjectiveType::ElephantTile, ObjectiveType::BeaverTile,  ObjectiveType::RabbitTile,
                                     ObjectiveType::ElephantTile, ObjectiveType::BeaverTile};

// Plays the records once on each table from the same seed; the listener forces the ordinary
// game on the second.
// Returns whether the game was won.
bool ExpectSameGame(Table& compact, Table& ordinary, Listener& listener, const std::vector<TileData>& records,
                    Player player, uint64_t seed, bool undo, PlayMode mode = PlayMode::Classic) {
  MapData map;
  map.tiles = records;
  map.playMode = mode;
  std::vector<int64_t> outcomes[2];
  for (int side = 0; side < 2; ++side) {
    Table& table = side == 0 ? compact : ordinary;
    table.controller.observer = side == 0 ? nullptr : &listener;
    table.controller.Init(map, static_cast<int>(records.size()), false, undo);
    Utils::Rand().Seed(seed);
    int move = 0;
    const bool won =
        player == Player::Smart ? table.bot.PlaySmart(table.controller) : table.bot.PlayDump(table.controller, move);
    outcomes[side] = Outcome(table.controller, table.pool, won, move);
    table.controller.observer = nullptr;
    table.controller.Clear(true);
  }
  EXPECT_EQ(outcomes[0], outcomes[1]) << "seed " << seed << (player == Player::Smart ? " smart" : " dump");
  return outcomes[0][0] != 0;
}

TEST(PlainTrial, PlaysLikeTheLiveBoard) {
  Table compact(false), ordinary(false), dealer(false);
  Listener listener;
  int won[2] = {};
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    MapData map;
    map.tiles = PlainLayout(seed, seed % 3 == 0);
    for (int deal = 0; deal < 4; ++deal) {
      // Odd deals are solvable, so that games also end won.
      if (deal % 2 == 1) GameUtils::GenMapCore(map, dealer.controller, &dealer.pool);
      for (Player player : {Player::Smart, Player::Dump})
        won[static_cast<int>(player)] +=
            ExpectSameGame(compact, ordinary, listener, map.tiles, player, seed * 10 + deal, deal == 3);
      if (HasFailure()) return;
    }
  }
  EXPECT_GT(won[0], 10);
  EXPECT_GT(won[1], 3);
  EXPECT_GT(listener.moves, 1000);
}

// Chameleons (whose hand-overs shuffle the removal's affected tiles), frozen tiles (thawed in
// pairs), flip tiles (turned after every move), hidden, two- and four-sided wrapped tiles,
// power-ups (never matched) and animals (leaving by themselves once free, one freeing the
// next, or matched by their animal) among plain tiles, 4 x 4 ones too, in both modes and for
// both players; the smart player also as the dealer plays a band, from its records and, when
// it cannot be won, until the last chameleon has gone: again with other kinds, and with one
// record's role changed (the roles kept with the band's layout must follow); and the
// search's trial of a whole deal and the win-rate test's dumb game.
TEST(PlainTrial, SpecialTilesPlayLikeTheLiveBoard) {
  Table compact(false), ordinary(false), dealer(false);
  // A band trial from records takes no tiles from the pool, so the pools of its tables part
  // ways: the games above are compared on tables whose pools stay in step.
  Table bandCompact(false), bandOrdinary(false);
  Listener listener;
  int won = 0;
  for (uint64_t seed = 201; seed <= 300; ++seed) {
    MapData map;
    map.tiles = PlainLayout(seed, seed % 7 < 3);
    Random dice(seed);
    for (TileData& r : map.tiles) {
      if (dice.Next(100) < 12) r.objectiveType = ObjectiveType::CharmeleonTile;
      if (dice.Next(100) < (seed % 3 == 0 ? 4 : 0)) r.powerupType = PowerupType::Lightning;
      if (dice.Next(100) < (seed % 5 < 2 ? 10 : 0)) r.blockerType = BlockerType::Frozen;
      if (dice.Next(100) < (seed % 5 == 3 ? 8 : 0)) r.blockerType = BlockerType::Flip;
      if (dice.Next(100) < (seed % 5 == 4 ? 6 : 0)) r.blockerType = BlockerType::NormalWrap;
      if (dice.Next(100) < (seed % 5 == 4 ? 4 : 0)) r.blockerType = BlockerType::Hidden;
      if (dice.Next(100) < (seed % 5 == 2 ? 8 : seed % 5 == 4 ? 3 : 0)) r.blockerType = BlockerType::UpgradedWrap;
      // Animals on the seeds past 260; on every third of them the only objectives.
      if (seed > 260 && dice.Next(100) < 12) r.objectiveType = Animals[dice.Next(std::size(Animals))];
      if (seed > 260 && seed % 3 == 0 && r.objectiveType == ObjectiveType::CharmeleonTile)
        r.objectiveType = ObjectiveType::None;
    }
    // The dealer pairs what it deals: keep that number even where animals are.
    int dealt = 0;
    for (const TileData& r : map.tiles)
      dealt += r.objectiveType == ObjectiveType::None || r.objectiveType == ObjectiveType::CharmeleonTile;
    if (seed > 260 && dealt % 2 == 1)
      for (TileData& r : map.tiles)
        if (r.objectiveType == ObjectiveType::None) {
          r.objectiveType = ObjectiveType::PandaTile;
          break;
        }
    // Frozen tiles thaw in pairs: an odd one would keep every such board from being won.
    int frozen = 0;
    for (const TileData& r : map.tiles) frozen += r.blockerType == BlockerType::Frozen;
    for (TileData& r : map.tiles)
      if (frozen % 2 == 1 && r.blockerType == BlockerType::Frozen) {
        r.blockerType = BlockerType::None;
        --frozen;
      }
    // Dealt boards, each from a seed of its own, so that games also end won.
    if (seed % 2 == 1) {
      Utils::Rand().Seed(seed);
      ShuffleUtils::ShuffleTileType(dealer.bot, dealer.controller, map.tiles.data(),
                                    static_cast<int>(map.tiles.size()));
    }
    const std::vector<TileData>& records = map.tiles;
    const PlayMode mode = seed % 4 == 0 ? PlayMode::Collect : PlayMode::Classic;
    for (Player player : {Player::Smart, Player::Dump})
      won += ExpectSameGame(compact, ordinary, listener, records, player, seed, seed % 2 == 0, mode);

    std::vector<int64_t> outcomes[2];
    for (int side = 0; side < 2; ++side) {
      Table& table = side == 0 ? compact : ordinary;
      table.controller.observer = side == 0 ? nullptr : &listener;
      table.controller.Init(records.data(), static_cast<int>(records.size()));
      Utils::Rand().Seed(seed);
      table.bot.PlaySmartWhileDrawing(table.controller);
      outcomes[side] = Outcome(table.controller, table.pool, false, 0);
      table.controller.observer = nullptr;
      table.controller.Clear(true);
    }
    EXPECT_EQ(outcomes[0], outcomes[1]) << "seed " << seed << " while drawing";

    // The dealer's band trial, played from the records without laying them.
    std::vector<TileData> copies = records;
    std::vector<TileData*> band;
    for (TileData& r : copies) band.push_back(&r);
    for (int round = 0; round < 4; ++round) {
      const bool whileDrawing = round % 2 == 1;
      if (round == 2) {
        for (TileData& r : copies) r.type = (r.type + 7) % TileUtils::MaxNormalTile();
        copies[seed % copies.size()].blockerType =
            copies[seed % copies.size()].blockerType == BlockerType::None ? BlockerType::Frozen : BlockerType::None;
      }
      std::vector<int64_t> bands[2];
      for (int side = 0; side < 2; ++side) {
        Table& table = side == 0 ? bandCompact : bandOrdinary;
        table.controller.observer = side == 0 ? nullptr : &listener;
        table.controller.playMode = PlayMode::Collect;
        Utils::Rand().Seed(seed);
        const bool bandWon =
            table.bot.PlayBand(table.controller, band.data(), static_cast<int>(band.size()), whileDrawing);
        bands[side] = Outcome(table.controller, table.pool, bandWon, 0, false);
        won += side == 0 && bandWon;
        for (int v :
             {static_cast<int>(table.controller.playMode), table.controller.maxLayer,
              static_cast<int>(table.controller.isFenceOpen), static_cast<int>(table.controller.CanSeeFreeTile)})
          bands[side].push_back(v);
        table.controller.observer = nullptr;
      }
      EXPECT_EQ(bands[0], bands[1]) << "seed " << seed << " band trial" << (whileDrawing ? " while drawing" : "");
    }

    // The search's trial of a whole deal and the win-rate test's game of the dumb player,
    // played from the map's records, then cleared.
    MapData deal;
    deal.tiles = records;
    deal.playMode = mode;
    deal.fenceDir = Direction::Top;
    for (Player player : {Player::Smart, Player::Dump}) {
      std::vector<int64_t> deals[2];
      for (int side = 0; side < 2; ++side) {
        Table& table = side == 0 ? bandCompact : bandOrdinary;
        table.controller.observer = side == 0 ? nullptr : &listener;
        table.controller.isSupportUndo = true;
        Utils::Rand().Seed(seed);
        const int length = static_cast<int>(records.size()) - 1;
        int move = 0;
        int left = 0;
        bool dealWon = false;
        if (player == Player::Smart) {
          dealWon = table.bot.PlayMap(table.controller, deal, length);
          table.controller.Clear(true);
        } else {
          dealWon = table.bot.PlayDumpMap(table.controller, deal, length, move, left);
        }
        deals[side] = Outcome(table.controller, table.pool, dealWon, move, false);
        for (int v :
             {static_cast<int>(table.controller.playMode), table.controller.maxLayer,
              static_cast<int>(table.controller.fenceDir), static_cast<int>(table.controller.isSupportUndo), left})
          deals[side].push_back(v);
        table.controller.observer = nullptr;
      }
      EXPECT_EQ(deals[0], deals[1]) << "seed " << seed << (player == Player::Smart ? " deal trial" : " dumb game");
    }
    if (HasFailure()) return;
  }
  EXPECT_GT(won, 2);               // some games end won
  EXPECT_GT(listener.alone, 100);  // and animals left by themselves
}

// The neighbour lists kept for a layout must not outlive it: other layouts, the same layout on
// another grid, a destructive pool, and a board in Collect mode without animals (won at once).
TEST(PlainTrial, KeptLayoutFollowsTheBoard) {
  Table compact(true), ordinary(true), other(true);
  Listener listener;
  const std::vector<TileData> a = PlainLayout(101);
  const std::vector<TileData> b = PlainLayout(102);
  uint64_t seed = 500;
  for (const std::vector<TileData>* records : {&a, &b, &a, &a}) {
    for (Player player : {Player::Smart, Player::Dump})
      ExpectSameGame(compact, ordinary, listener, *records, player, ++seed, false);
  }
  // The first table's bot on a second grid holding the same layout.
  std::swap(compact.bot, other.bot);
  for (Player player : {Player::Smart, Player::Dump})
    ExpectSameGame(other, ordinary, listener, a, player, ++seed, true);
  EXPECT_TRUE(ExpectSameGame(compact, ordinary, listener, a, Player::Dump, ++seed, false, PlayMode::Collect));
}

}  // namespace
}  // namespace TestSupport

namespace TestSupport {
namespace {

// A fence (mostly on the bottom layer) with tiles beside both its layers, on it (every other
// seed) and elsewhere;
// ostriches, and on some seeds chameleons, pandas and blockers, so that ostriches wait,
// leave once it opens (frozen, wrapped or face down too) or free one another.
MapData FenceMap(uint64_t seed) {
  Random dice(seed);
  bool used[7][16][18] = {};
  MapData map;
  const int fx = dice.Next(13), fy = dice.Next(15), fl = seed % 6 == 0 ? 1 : 0;
  map.tiles.push_back(FenceRec(fx, fy, fl));
  for (int s = 0; s < 2; ++s)
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) used[fl + s][fx + i][fy + j] = true;
  const int layers = 3 + dice.Next(3);
  for (int l = 0; l < layers; ++l) {
    for (int attempt = 0; attempt < 150; ++attempt) {
      const int size = dice.Next(100) < 8 ? 4 : 2;
      const int x = dice.Next(17 - size);
      const int y = dice.Next(19 - size);
      // On every other seed nothing lies on the fence.
      const bool onFence = l == fl + 2 && x < fx + 4 && x + size > fx && y < fy + 4 && y + size > fy;
      if ((onFence && seed % 2 == 0) || !Lay(used, x, y, l, size)) continue;
      map.tiles.push_back(Rec(x, y, l, dice.Next(TileUtils::MaxNormalTile()), ObjectiveType::None, BlockerType::None,
                              PowerupType::None, size));
    }
  }
  const BlockerType blockers[] = {BlockerType::Frozen, BlockerType::Flip, BlockerType::NormalWrap,
                                  BlockerType::UpgradedWrap, BlockerType::Hidden};
  for (size_t i = 1; i < map.tiles.size(); ++i) {
    TileData& r = map.tiles[i];
    if (dice.Next(100) < 12) r.objectiveType = ObjectiveType::OstrichTile;
    if (seed % 3 == 0 && dice.Next(100) < 8) r.objectiveType = ObjectiveType::CharmeleonTile;
    if (seed % 3 == 1 && dice.Next(100) < 5) r.objectiveType = ObjectiveType::PandaTile;
    if (seed % 2 == 0 && dice.Next(100) < 14) r.blockerType = blockers[dice.Next(5)];
  }
  EvenOut(map, ObjectiveType::OstrichTile);
  map.fenceDir = static_cast<Direction>(seed % 4);
  map.playMode = seed % 5 == 0 ? PlayMode::Collect : PlayMode::Classic;
  return map;
}

// The fence on the live board and in trials from records (a whole deal, the dumb player's
// game, a band): the compact game against the ordinary one, the fence's opening included; a
// trial from records leaves the board's fence on the idle tile laying would have given it.
TEST(PlainTrial, FenceBoardsPlayLikeTheLiveBoard) {
  Table live(false), ordinary(false), dealer(false), records(false), recordsOrdinary(false);
  auto compact = std::make_unique<PlainTrial>();
  Listener listener;
  int opened = 0;
  int won = 0;
  for (uint64_t seed = 401; seed <= 460; ++seed) {
    MapData map = FenceMap(seed);
    const int n = static_cast<int>(map.tiles.size());
    Utils::Rand().Seed(seed);
    ShuffleUtils::ShuffleTileType(dealer.bot, dealer.controller, map.tiles.data(), n);
    // Idle tiles for the trials from records to leave the fence on.
    for (Table* table : {&records, &recordsOrdinary}) {
      table->controller.Init(map, n, false, false);
      table->controller.Clear(true);
    }
    for (Player player : {Player::Smart, Player::Dump}) {
      const char* name = player == Player::Smart ? " smart" : " dump";
      std::vector<int64_t> games[2];
      for (int side = 0; side < 2; ++side) {
        Table& table = side == 0 ? live : ordinary;
        table.controller.observer = side == 0 ? nullptr : &listener;
        table.controller.Init(map, n, false, seed % 4 == 1);
        Utils::Rand().Seed(seed);
        int move = 0;
        bool gameWon = false;
        if (side == 0) {
          ASSERT_TRUE(compact->Begin(table.controller)) << "seed " << seed;
          gameWon = player == Player::Smart ? compact->PlaySmart() : compact->PlayDump(move);
          opened += !table.controller.isFenceOpen ? 0 : 1;
          won += gameWon;
        } else {
          gameWon = player == Player::Smart ? table.bot.PlaySmart(table.controller)
                                            : table.bot.PlayDump(table.controller, move);
        }
        games[side] = Outcome(table.controller, table.pool, gameWon, move);
        table.controller.observer = nullptr;
        table.controller.Clear(true);
      }
      EXPECT_EQ(games[0], games[1]) << "seed " << seed << name;

      std::vector<int64_t> trials[2];
      for (int side = 0; side < 2; ++side) {
        Table& table = side == 0 ? records : recordsOrdinary;
        table.controller.observer = side == 0 ? nullptr : &listener;
        const std::vector<Tile*>& idle = table.pool.GetTiles();
        const Tile* fenceTile = idle[idle.size() - 1];  // the fence is the first record
        Utils::Rand().Seed(seed);
        int move = 0;
        int left = 0;
        std::optional<bool> trialWon;
        if (side == 0) {
          trialWon = player == Player::Smart ? compact->PlayMap(table.controller, map, n)
                                             : compact->PlayDumpMap(table.controller, map, n, move, left);
          ASSERT_TRUE(trialWon.has_value()) << "seed " << seed << name;
        } else {
          trialWon = player == Player::Smart ? table.bot.PlayMap(table.controller, map, n)
                                             : table.bot.PlayDumpMap(table.controller, map, n, move, left);
        }
        table.controller.Clear(true);
        trials[side] = Outcome(table.controller, table.pool, *trialWon, move, false);
        for (int v :
             {static_cast<int>(table.controller.fence == fenceTile), left, static_cast<int>(table.controller.playMode)})
          trials[side].push_back(v);
        table.controller.observer = nullptr;
      }
      EXPECT_EQ(trials[0], trials[1]) << "seed " << seed << name << " from records";
    }

    // A band keeps the board's fence side; on every other seed it is played until the last
    // objective has gone.
    const bool whileDrawing = seed % 2 == 0;
    std::vector<TileData*> band;
    for (TileData& r : map.tiles) band.push_back(&r);
    std::vector<int64_t> bands[2];
    for (int side = 0; side < 2; ++side) {
      Table& table = side == 0 ? records : recordsOrdinary;
      table.controller.observer = side == 0 ? nullptr : &listener;
      table.controller.fenceDir = static_cast<Direction>((seed + 1) % 4);
      Utils::Rand().Seed(seed);
      std::optional<bool> bandWon;
      if (side == 0) {
        bandWon = compact->PlayRecords(table.controller, band.data(), n, whileDrawing);
        ASSERT_TRUE(bandWon.has_value()) << "seed " << seed;
      } else {
        bandWon = table.bot.PlayBand(table.controller, band.data(), n, whileDrawing);
      }
      bands[side] = Outcome(table.controller, table.pool, *bandWon, 0, false);
      bands[side].push_back(table.controller.fence != nullptr);
      table.controller.observer = nullptr;
    }
    EXPECT_EQ(bands[0], bands[1]) << "seed " << seed << " band";
    if (HasFailure()) return;
  }
  // A fence with a blocker (a frozen one would thaw with another) or a power-up is left to the
  // ordinary game.
  for (bool frozen : {true, false}) {
    MapData odd = FenceMap(401);
    if (frozen)
      odd.tiles[0].blockerType = BlockerType::Frozen;
    else
      odd.tiles[0].powerupType = PowerupType::Time;
    const int n = static_cast<int>(odd.tiles.size());
    live.controller.Init(odd, n, false, false);
    EXPECT_FALSE(compact->Begin(live.controller));
    live.controller.Clear(true);
    EXPECT_FALSE(compact->PlayMap(live.controller, odd, n).has_value());
  }
  EXPECT_GT(opened, 20);
  EXPECT_GT(won, 5);
  EXPECT_GT(listener.alone, 100);
}

// A caller's word on a map's records spares looking at them again only while no other game
// started on their layout: after a game on the same places with other roles, a game on the
// word plays the map's own roles again.
TEST(PlainTrial, AWordOnTheRecordsLastsUntilAnotherGameOnTheirLayout) {
  Table table(false);
  int differ = 0;
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    MapData map;
    map.tiles = PlainLayout(seed);
    for (size_t i = 0; i < map.tiles.size(); i += 5) map.tiles[i].objectiveType = ObjectiveType::CharmeleonTile;
    MapData frozen = map;
    for (size_t i = 1; i < frozen.tiles.size(); i += 4) frozen.tiles[i].blockerType = BlockerType::Frozen;
    const int n = static_cast<int>(map.tiles.size());
    auto play = [&](const MapData& played, uint64_t* word) {
      Utils::Rand().Seed(seed);
      const bool won = table.bot.PlayMap(table.controller, played, n, word);
      table.controller.Clear(true);
      return std::vector<int64_t>{won, static_cast<int64_t>(Utils::Rand().Draws()), Utils::Rand().Next(1 << 30)};
    };
    const std::vector<int64_t> plain = play(map, nullptr);
    uint64_t word = 0;
    EXPECT_EQ(play(map, &word), plain) << "seed " << seed;
    EXPECT_EQ(play(map, &word), plain) << "seed " << seed << ", on the word";
    differ += play(frozen, nullptr) != plain;
    EXPECT_EQ(play(map, &word), plain) << "seed " << seed << ", after another game";
  }
  EXPECT_GT(differ, 10);
}

}  // namespace
}  // namespace TestSupport
