// Seeded trial games replayed against fingerprints recorded from the straightforward
// implementation of the rules: the dealer, both automatic players, the search and undo must
// make exactly the same moves, leave the same boards and draw the same random numbers, so that
// a faster rules core can be checked against the reference move for move.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "board/BoardObserver.h"
#include "board/BoardTestSupport.h"
#include "board/BotController.h"
#include "board/GameUtils.h"
#include "board/ShuffleUtils.h"

namespace TestSupport {
namespace {

// FNV-1a over a stream of integers.
class Fingerprint {
 public:
  void Add(int64_t v) {
    for (int i = 0; i < 8; ++i) {
      hash_ ^= static_cast<uint64_t>(v >> (8 * i)) & 0xFF;
      hash_ *= 0x100000001B3ull;
    }
  }
  void Add(const std::string& s) {
    for (char c : s) Add(static_cast<int64_t>(c));
    Add(-1);
  }
  void AddTile(const Tile& t) {
    for (int v : {t.gridX, t.gridY, t.gridL, t.width, t.height, t.type, static_cast<int>(t.objectiveType),
                  static_cast<int>(t.blockerType), static_cast<int>(t.powerupType), t.unblockFlag})
      Add(v);
    Add(t.IsBlock());
    Add(t.IsUp());
    Add(t.isMarkedForDestroy);
  }
  void AddBoard(const TileController& controller) {
    Add(controller.GetTiles().Count());
    for (const Tile* t : controller.GetTiles()) AddTile(*t);
    Add(controller.objectiveTileNb);
    Add(controller.isFenceOpen);
  }
  uint64_t Value() const { return hash_; }

 private:
  uint64_t hash_ = 0xCBF29CE484222325ull;
};

// Every move of the board goes into the fingerprint.
class MoveRecorder final : public IBoardObserver {
 public:
  explicit MoveRecorder(Fingerprint& print) : print_(print) {}
  void OnPairRemoved(const Tile& a, const Tile* b) override {
    print_.Add(1);
    print_.AddTile(a);
    if (b != nullptr) print_.AddTile(*b);
  }
  void OnFrozenThawed(const Tile& a, const Tile& b) override {
    print_.Add(2);
    print_.AddTile(a);
    print_.AddTile(b);
  }

 private:
  Fingerprint& print_;
};

// A source of layouts of its own, independent of the board's random source.
class LayoutDice {
 public:
  explicit LayoutDice(uint64_t seed) : state_(seed) {}
  int Below(int n) {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<int>((z ^ (z >> 31)) % static_cast<uint64_t>(n));
  }
  bool Chance(int percent) { return Below(100) < percent; }

 private:
  uint64_t state_;
};

struct LayoutKind {
  bool specials;  // animals, blockers and power-ups
  bool fence;     // a fence in the lower-left corner, with ostriches about
  bool big;       // some 4 x 4 tiles
};

// A layered board in ascending layer order: tiles where their layer is free, every tile above
// layer 0 resting fully on the layer below, at half-tile offsets too.
std::vector<TileData> RandomLayout(uint64_t seed, LayoutKind kind) {
  LayoutDice dice(seed);
  constexpr int W = 16, H = 18, L = 7;
  bool used[L][W][H] = {};
  std::vector<TileData> records;
  auto fits = [&](int x, int y, int l, int size, int span) {
    for (int s = 0; s < span; ++s)
      for (int i = 0; i < size; ++i)
        for (int j = 0; j < size; ++j)
          if (used[l + s][x + i][y + j] || (l > 0 && !used[l - 1][x + i][y + j])) return false;
    return true;
  };
  auto take = [&](int x, int y, int l, int size, int span) {
    for (int s = 0; s < span; ++s)
      for (int i = 0; i < size; ++i)
        for (int j = 0; j < size; ++j) used[l + s][x + i][y + j] = true;
  };
  if (kind.fence) {
    records.push_back(Rec(0, 0, 0, 0, ObjectiveType::FenceTile, BlockerType::None, PowerupType::None, 4));
    take(0, 0, 0, 4, 1);
    take(0, 0, 1, 4, 1);
  }
  const int layers = 3 + dice.Below(3);
  const int perLayer[] = {64, 44, 28, 16, 10};
  for (int l = 0; l < layers; ++l) {
    int placed = 0;
    for (int attempt = 0; attempt < 600 && placed < perLayer[l]; ++attempt) {
      const int size = kind.big && dice.Chance(8) ? 4 : 2;
      const int x = dice.Below(W - size + 1);
      const int y = dice.Below(H - size + 1);
      if (!fits(x, y, l, size, 1)) continue;
      take(x, y, l, size, 1);
      records.push_back(Rec(x, y, l, static_cast<int>(records.size()) % 42, ObjectiveType::None, BlockerType::None,
                            PowerupType::None, size));
      ++placed;
    }
  }
  if (kind.specials) {
    const ObjectiveType lonely[] = {ObjectiveType::PandaTile, ObjectiveType::MonkeyTile, ObjectiveType::LionTile,
                                    ObjectiveType::PenguinTile, ObjectiveType::CharmeleonTile};
    const ObjectiveType paired[] = {ObjectiveType::RabbitTile, ObjectiveType::ElephantTile, ObjectiveType::BeaverTile};
    const BlockerType blockers[] = {BlockerType::Hidden, BlockerType::Frozen, BlockerType::NormalWrap,
                                    BlockerType::UpgradedWrap, BlockerType::Flip};
    const PowerupType powerups[] = {PowerupType::Lightning, PowerupType::Guide, PowerupType::Time, PowerupType::Move};
    for (TileData& r : records) {
      if (r.objectiveType == ObjectiveType::FenceTile) continue;
      if (dice.Chance(7)) r.objectiveType = lonely[dice.Below(5)];
      if (dice.Chance(6)) r.objectiveType = paired[dice.Below(3)];
      if (kind.fence && dice.Chance(6)) r.objectiveType = ObjectiveType::OstrichTile;
      if (dice.Chance(22)) r.blockerType = blockers[dice.Below(5)];
      if (dice.Chance(5)) r.powerupType = powerups[dice.Below(4)];
    }
  }
  // The dealer pairs what it deals: keep that number even.
  int dealt = 0;
  for (const TileData& r : records)
    dealt += r.objectiveType == ObjectiveType::None || r.objectiveType == ObjectiveType::CharmeleonTile;
  if (dealt % 2 != 0) {
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
      if (it->objectiveType == ObjectiveType::None) {
        it->objectiveType = ObjectiveType::PandaTile;
        break;
      }
    }
  }
  return records;
}

// The benchmark's two layouts: rectangles of side-by-side 2 x 2 tiles, each layer set on the
// one below, given as {x, y, columns, rows} per layer.
std::vector<TileData> Stacked(const std::vector<std::array<int, 4>>& layers) {
  std::vector<TileData> records;
  for (int l = 0; l < static_cast<int>(layers.size()); ++l) {
    const auto [x, y, cols, rows] = layers[l];
    for (int row = 0; row < rows; ++row)
      for (int col = 0; col < cols; ++col) records.push_back(Rec(x + 2 * col, y + 2 * row, l));
  }
  return records;
}

class TrialReplayTest : public ::testing::Test {
 protected:
  // The fingerprints hold for the default kind counts and suggestion sizes.
  void SetUp() override {
    saved_ = {TileUtils::MaxSingleIndex,    TileUtils::MaxGroup1Index, TileUtils::MaxGroup2Index,
              TileUtils::MaxObjectiveIndex, Config::PowerUpHintNb,     Config::PowerUpMatchNb};
    TileUtils::SetKindCounts(34, 4, 4, 9);
    Config::PowerUpHintNb = 1;
    Config::PowerUpMatchNb = 2;
    controller.observer = &recorder;
  }
  void TearDown() override {
    controller.observer = nullptr;
    TileUtils::SetKindCounts(saved_[0], saved_[1], saved_[2], saved_[3]);
    Config::PowerUpHintNb = saved_[4];
    Config::PowerUpMatchNb = saved_[5];
  }

  // Deals the layout again and again with band checks and plays both players on each deal.
  void PlayRounds(uint64_t seed, LayoutKind kind, int rounds, PlayMode mode = PlayMode::Classic) {
    PlayRounds(seed, RandomLayout(seed, kind), rounds, mode);
  }
  void PlayRounds(uint64_t seed, std::vector<TileData> layout, int rounds, PlayMode mode = PlayMode::Classic) {
    Utils::Rand().Seed(seed);
    map.tiles = std::move(layout);
    map.playMode = mode;
    map.fenceDir = static_cast<Direction>(seed % 4);
    const int n = static_cast<int>(map.tiles.size());
    print.Add(n);
    for (int round = 0; round < rounds; ++round) {
      ShuffleUtils::ShuffleTileType(bot, controller, map.tiles.data(), n);
      for (const TileData& r : map.tiles) print.Add(r.type);

      controller.Init(map, n, false, false);
      print.AddBoard(controller);
      Tile* hintA = nullptr;
      Tile* hintB = nullptr;
      print.Add(bot.FindSmart(controller, hintA, hintB));
      if (hintA != nullptr) print.AddTile(*hintA);
      if (hintB != nullptr) print.AddTile(*hintB);
      for (const PowerupMatchingInfo& s : controller.FindSuggestTilesForPowerup()) {
        print.Add(s.point);
        if (s.tile1 != nullptr) print.AddTile(*s.tile1);
        if (s.tile2 != nullptr) print.AddTile(*s.tile2);
      }
      print.Add(bot.PlaySmart(controller));
      print.AddBoard(controller);
      controller.Clear(true);

      controller.Init(map, n, false, false);
      int move = 0;
      print.Add(bot.PlayDump(controller, move));
      print.Add(move);
      print.AddBoard(controller);
      controller.Clear(true);
    }
    print.Add(static_cast<int64_t>(Utils::Rand().Draws()));
    print.Add(Utils::Rand().Next(1 << 30));
  }

  BoardController board{16, 18, 6};
  PoolController pool{false, false};
  TileController controller{board, pool};
  BotController bot;
  MapData map;
  Fingerprint print;
  MoveRecorder recorder{print};

 private:
  std::array<int, 6> saved_{};
};

// Recorded with the reference implementation; a change here means the rules changed.
TEST_F(TrialReplayTest, PlainBoardsReplayTheReferenceGames) {
  for (uint64_t seed = 1; seed <= 6; ++seed) PlayRounds(seed, {false, false, seed % 2 == 0}, 4);
  EXPECT_EQ(print.Value(), 2263345949330925558ull) << "fingerprint " << print.Value();
}

TEST_F(TrialReplayTest, BenchmarkLayoutsReplayTheReferenceGames) {
  PlayRounds(1, Stacked({{0, 0, 8, 9}, {1, 3, 7, 6}, {3, 5, 5, 4}, {4, 8, 5, 2}}), 12);
  PlayRounds(2, Stacked({{0, 0, 8, 9}, {0, 1, 8, 8}, {1, 1, 7, 8}, {1, 3, 7, 6}, {3, 2, 5, 6}, {4, 5, 4, 4}}), 6);
  EXPECT_EQ(print.Value(), 6183630541079796555ull) << "fingerprint " << print.Value();
}

TEST_F(TrialReplayTest, SpecialTilesReplayTheReferenceGames) {
  for (uint64_t seed = 11; seed <= 22; ++seed)
    PlayRounds(seed, {true, seed % 3 == 0, seed % 2 == 0}, 3, seed % 4 == 1 ? PlayMode::Collect : PlayMode::Classic);
  EXPECT_EQ(print.Value(), 9407751546676559095ull) << "fingerprint " << print.Value();
}

TEST_F(TrialReplayTest, SearchesAndUncheckedDealsReplayTheReference) {
  for (uint64_t seed = 31; seed <= 34; ++seed) {
    Utils::Rand().Seed(seed);
    map.tiles = RandomLayout(seed, {false, false, seed % 2 == 0});
    const int n = static_cast<int>(map.tiles.size());
    ShuffleUtils::ShuffleTileType(map.tiles.data(), n);
    for (const TileData& r : map.tiles) print.Add(r.type);
    print.Add(GameUtils::GenMapCore(map, controller, &pool));
    for (const TileData& r : map.tiles) print.Add(r.type);
    print.Add(static_cast<int64_t>(Utils::Rand().Draws()));
  }
  // The in-game shuffle of a board in play.
  Utils::Rand().Seed(40);
  map.tiles = RandomLayout(40, {false, false, true});
  ShuffleUtils::ShuffleTileType(map.tiles.data(), static_cast<int>(map.tiles.size()));
  controller.Init(map, static_cast<int>(map.tiles.size()), false, false);
  GameUtils::Shuffle(map, controller, board);
  print.AddBoard(controller);
  print.Add(static_cast<int64_t>(Utils::Rand().Draws()));
  controller.Clear(true);
  EXPECT_EQ(print.Value(), 12837059408701083075ull) << "fingerprint " << print.Value();
}

// A band that can never be cleared (a power-up, an odd number of frozen tiles) is not played
// out when nobody watches; an observer sees every move, so with one every game is played in
// full. Both must deal the same kinds and leave the random source in the same state.
TEST_F(TrialReplayTest, HopelessBandsDealAsWhenPlayedOut) {
  auto row = [](int y, int n) {
    std::vector<TileData> records;
    for (int i = 0; i < n; ++i) records.push_back(Rec(2 * i, y, 0));
    return records;
  };
  struct Case {
    const char* name;
    std::vector<int> powerups, frozen, chameleons;  // places in the bottom band of 16
  };
  const Case cases[] = {
      {"power-up", {0}, {}, {}},
      {"power-up and chameleons", {0}, {}, {3, 9}},
      {"odd frozen", {}, {2, 7, 12}, {}},
      {"odd frozen and a chameleon", {}, {2, 7, 12}, {5}},
      {"frozen chameleon", {}, {4}, {4, 10}},
  };
  std::vector<std::vector<TileData>> layouts;
  for (const Case& c : cases) {
    std::vector<TileData> records = row(0, 8);
    for (const TileData& r : row(2, 8)) records.push_back(r);
    for (int i : c.powerups) records[i].powerupType = PowerupType::Time;
    for (int i : c.frozen) records[i].blockerType = BlockerType::Frozen;
    for (int i : c.chameleons) records[i].objectiveType = ObjectiveType::CharmeleonTile;
    for (int i = 0; i < 4; ++i) records.push_back(Rec(1 + 2 * i, 1, 1));
    layouts.push_back(records);
  }
  for (uint64_t seed = 61; seed <= 72; ++seed) layouts.push_back(RandomLayout(seed, {true, seed % 3 == 0, false}));

  Fingerprint ignored;
  MoveRecorder watcher(ignored);
  for (size_t i = 0; i < layouts.size(); ++i) {
    SCOPED_TRACE(i < std::size(cases) ? cases[i].name : "random layout");
    const int n = static_cast<int>(layouts[i].size());
    std::vector<int> kinds[2];
    uint64_t draws[2] = {};
    int after[2] = {};
    for (int watched = 0; watched < 2; ++watched) {
      controller.observer = watched == 1 ? &watcher : nullptr;
      std::vector<TileData> records = layouts[i];
      Utils::Rand().Seed(100 + i);
      for (int deal = 0; deal < 3; ++deal) {
        ShuffleUtils::ShuffleTileType(bot, controller, records.data(), n);
        for (const TileData& r : records) kinds[watched].push_back(r.type);
      }
      draws[watched] = Utils::Rand().Draws();
      after[watched] = Utils::Rand().Next(1 << 30);
      EXPECT_EQ(controller.GetTiles().Count(), 0);
    }
    EXPECT_EQ(kinds[0], kinds[1]);
    EXPECT_EQ(draws[0], draws[1]);
    EXPECT_EQ(after[0], after[1]);
  }
}

// A board with views and undo: the same wraps open, the same view requests go out, and undoing
// every move rebuilds the same board.
TEST_F(TrialReplayTest, ViewedGameAndFullUndoReplayTheReference) {
  FakeViews views;
  PoolController viewPool{true, false};
  TileController viewed{board, viewPool};
  viewed.observer = &recorder;
  for (uint64_t seed = 51; seed <= 54; ++seed) {
    Utils::Rand().Seed(seed);
    map.tiles = RandomLayout(seed, {true, seed % 2 == 0, seed % 2 == 1});
    map.fenceDir = static_cast<Direction>(seed % 4);
    const int n = static_cast<int>(map.tiles.size());
    ShuffleUtils::ShuffleTileType(map.tiles.data(), n);
    viewed.Init(map, n, true, true);
    viewed.SetupData(true, viewed.RemoveTiles);
    int move = 0;
    print.Add(bot.PlayDump(viewed, move));
    print.Add(move);
    print.AddBoard(viewed);
    std::vector<Tile*> undone;
    while (viewed.Undo(undone)) {
      print.Add(static_cast<int64_t>(undone.size()));
      print.AddBoard(viewed);
    }
    viewed.Clear(true);
  }
  for (const auto& view : views.views)
    for (const std::string& call : view->calls) print.Add(call);
  viewed.observer = nullptr;
  EXPECT_EQ(print.Value(), 18272554823345902299ull) << "fingerprint " << print.Value();
}

}  // namespace
}  // namespace TestSupport
