/*
 * Runs LevelGenerator on rows built in memory and checks the maps it hands out. MakeRow forms the
 * row, Harness supplies one callback that answers the win-rate test and one that collects finished
 * maps, and the tests call GenerateCurrentMap for a number of attempts or Attempt one at a time.
 * The seed is set before the first attempt, so a run repeats. Covered are layout rules, quotas for
 * special tiles, reuse of the bottom layer and independence from the thread count.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "board/Tile.h"
#include "creator/LevelGenerator.h"
#include "creator/Workers.h"

using namespace Mahjong;

namespace {

struct Written {
  ExtraMapInfo extra;
  int percent = 0;
  int index = 0;
  std::vector<TileData> tiles;
};

// Fills the row at the column positions MainMapInfo names; columns not set here stay empty.
// Special tiles are given as kind_count with an optional size: [0_4_1x1;1_4_1x1] asks for four of
// kind 0 and four of kind 1.
MainMapInfo MakeRow(int w, int h, int layers, int amount, int fill, Symmetry sym, const std::string& objectives = "",
                    const std::string& blockers = "", const std::string& powerups = "", int win = 50) {
  std::vector<std::string> cells(MainMapInfo::CellCount);
  cells[MainMapInfo::LvIdRowIdx] = "12";
  cells[MainMapInfo::WidthRowIdx] = std::to_string(w);
  cells[MainMapInfo::HeightRowIdx] = std::to_string(h);
  cells[MainMapInfo::LayerRowIdx] = std::to_string(layers);
  cells[MainMapInfo::AmountRowIdx] = std::to_string(amount);
  cells[MainMapInfo::BaseFillRowIdx] = std::to_string(fill);
  cells[MainMapInfo::WinRateRowIdx] = std::to_string(win);
  cells[MainMapInfo::SymmetryRowIdx] = std::to_string(static_cast<int>(sym));
  cells[MainMapInfo::ObjectiveRowIdx] = objectives;
  cells[MainMapInfo::BlockerRowIdx] = blockers;
  cells[MainMapInfo::PowerupRowIdx] = powerups;
  SpecialTileService service;
  return MainMapInfo(cells, service);
}

// A generator whose win-rate test is a fixed answer, writing into memory.
struct Harness {
  std::vector<Written> written;
  int fixedWins = 500;
  TrialContext ctx;
  bool realTest = false;
  LevelGenerator gen;
  // Both callbacks capture this, so a Harness must stay where it was built: in a copy they would
  // still write to the old object. gen is declared last, so the members the callbacks use exist
  // before it and outlive it.
  explicit Harness(const MainMapInfo& row)
      : gen(
            row,
            [this](const MapData& map, int length, int plays, uint64_t seed) {
              if (realTest) return WinRate::Run(ctx, map, length, plays, seed);
              TestInfo t;
              t.totalWin = fixedWins;
              t.plays = plays;
              return t;
            },
            [this](const ExtraMapInfo& extra, int percent, const FixedList<Tile*>& tiles, int length, int index) {
              Written w{extra, percent, index, {}};
              // The list holds pointers, and only its first length entries belong to the map, so
              // those are copied by value.
              for (int i = 0; i < length; ++i) w.tiles.emplace_back(*tiles.Data()[i]);
              written.push_back(std::move(w));
              return "map_" + std::to_string(index);
            }) {
    // With 1000 plays fixedWins counts tenths of a percent: the default 500 gives 50 %, which is
    // also the default target in MakeRow.
    gen.testWinRateTime = 1000;
  }
};

std::set<std::tuple<int, int, int, int>> Cells(const std::vector<TileData>& tiles) {
  std::set<std::tuple<int, int, int, int>> s;
  for (const auto& t : tiles) s.insert({t.gridX, t.gridY, t.gridL, t.width});
  return s;
}

}  // namespace

TEST(Generator, OddPriorityTable) {
  // Pins both sides of the limits: a first argument of 3 passes with 1 and fails with 2, while 2
  // passes up to 3 and fails with 4. With 4 as the second argument, 1 passes and 0 does not.
  EXPECT_TRUE(LevelGenerator::CheckOddPriority(3, 1));
  EXPECT_FALSE(LevelGenerator::CheckOddPriority(3, 2));
  EXPECT_TRUE(LevelGenerator::CheckOddPriority(2, 2));
  EXPECT_TRUE(LevelGenerator::CheckOddPriority(2, 3));
  EXPECT_FALSE(LevelGenerator::CheckOddPriority(2, 4));
  EXPECT_TRUE(LevelGenerator::CheckOddPriority(1, 4));
  EXPECT_FALSE(LevelGenerator::CheckOddPriority(0, 4));
}

TEST(Generator, LayoutsKeepAmountFillSupportAndSymmetry) {
  for (Symmetry sym : {Symmetry::None, Symmetry::Y, Symmetry::X, Symmetry::XY}) {
    Harness h(MakeRow(8, 9, 3, 96, 75, sym));
    h.gen.seed = 5 + static_cast<int>(sym);
    RowReport report = h.gen.GenerateCurrentMap(30);
    ASSERT_FALSE(h.written.empty()) << "symmetry " << static_cast<int>(sym);
    for (const Written& w : h.written) {
      EXPECT_EQ(static_cast<int>(w.tiles.size()), 96);
      auto cells = Cells(w.tiles);
      int bottomCells = 0;
      // The index x + 100 * y is unique for each cell because x stays below 16 on this board. A
      // count of 2 means two tiles of one layer share a cell.
      std::map<std::pair<int, int>, int> occupied;  // (cell index, layer) -> count
      for (const auto& t : w.tiles) {
        if (t.gridL == 0) bottomCells += t.width * t.height;
        for (int dy = 0; dy < t.height; ++dy)
          for (int dx = 0; dx < t.width; ++dx) ++occupied[{(t.gridX + dx) + 100 * (t.gridY + dy), t.gridL}];
        // The board is 16 by 18 cells, two per tile each way. A tile 2 wide at gridX 3 needs a
        // partner at 16 - 2 - 3 = 11; one at gridX 7 is its own mirror image. Symmetry::Y mirrors
        // gridX, Symmetry::X mirrors gridY.
        int mx = 16 - t.width - t.gridX, my = 18 - t.height - t.gridY;
        if (sym == Symmetry::Y || sym == Symmetry::XY) {
          EXPECT_TRUE(cells.count({mx, t.gridY, t.gridL, t.width}));
        }
        if (sym == Symmetry::X || sym == Symmetry::XY) {
          EXPECT_TRUE(cells.count({t.gridX, my, t.gridL, t.width}));
        }
      }
      for (auto& [key, n] : occupied) EXPECT_EQ(n, 1) << "overlap";
      // This takes a second pass because a tile may be listed before the ones below it. All four
      // cells under a tile need cover, which may come from several tiles.
      for (const auto& t : w.tiles) {
        if (t.gridL == 0) continue;
        for (int dy = 0; dy < 2; ++dy)
          for (int dx = 0; dx < 2; ++dx)
            EXPECT_TRUE(occupied.count({(t.gridX + dx) + 100 * (t.gridY + dy), t.gridL - 1})) << "unsupported tile";
      }
      // 288 is 16 * 18 cells. The row asks for 75 %, and 10 points either way pass: 188 to 244
      // covered cells, or 47 to 61 tiles of four cells.
      double fill = bottomCells / 288.0;
      EXPECT_GE(fill, 0.65 - 1e-6);
      EXPECT_LE(fill, 0.85 + 1e-6);
      EXPECT_EQ(w.extra.mapId, 12);
      EXPECT_EQ(w.percent, 50);
    }
    EXPECT_EQ(report.attempts, 30);
  }
}

TEST(Generator, SpecialTilesMeetTheirQuotas) {
  // Pandas and rabbits on the bottom, chameleons on top, ostriches beside a fence, and blockers
  // and a lightning on an XY-symmetric board.
  Harness h(MakeRow(8, 9, 4, 140, 70, Symmetry::XY, "[0_4_1x1;1_4_1x1;3_4_1x1;5_2_1x1]", "[0_4;4_16]", "[0_2]"));
  h.gen.seed = 77;
  RowReport report = h.gen.GenerateCurrentMap(200);
  ASSERT_FALSE(h.written.empty()) << "layouts failed " << report.layoutsFailed << ", discarded for fence "
                                  << report.discardedFor[0] << " base " << report.discardedFor[1] << " top "
                                  << report.discardedFor[2] << " mid " << report.discardedFor[3] << " blockers "
                                  << report.discardedFor[4] << " power-ups " << report.discardedFor[5];
  for (const Written& w : h.written) {
    std::map<int, int> objectives, blockers, powerups;
    for (const auto& t : w.tiles) {
      ++objectives[static_cast<int>(t.objectiveType)];
      ++blockers[static_cast<int>(t.blockerType)];
      ++powerups[static_cast<int>(t.powerupType)];
    }
    EXPECT_EQ(static_cast<int>(w.tiles.size()), 141);  // the fence comes on top of the amount
    EXPECT_EQ(objectives[static_cast<int>(ObjectiveType::FenceTile)], 1);
    EXPECT_EQ(w.tiles[0].objectiveType, ObjectiveType::FenceTile);
    EXPECT_EQ(objectives[static_cast<int>(ObjectiveType::PandaTile)], 4);
    EXPECT_EQ(objectives[static_cast<int>(ObjectiveType::RabbitTile)], 4);
    EXPECT_EQ(objectives[static_cast<int>(ObjectiveType::CharmeleonTile)], 4);
    EXPECT_EQ(objectives[static_cast<int>(ObjectiveType::OstrichTile)], 2);
    EXPECT_EQ(blockers[static_cast<int>(BlockerType::Hidden)], 4);
    EXPECT_EQ(blockers[static_cast<int>(BlockerType::Flip)], 16);
    EXPECT_EQ(powerups[static_cast<int>(PowerupType::Lightning)], 2);
    for (const auto& t : w.tiles) {
      if (t.objectiveType == ObjectiveType::OstrichTile) {
        EXPECT_GE(t.gridL, 1);
      }
    }
  }
}

TEST(Generator, BlockerQuotaThatSymmetryCannotMeetDiscardsEveryAttempt) {
  Harness h(MakeRow(8, 9, 2, 80, 80, Symmetry::X, "", "[1_5]"));
  h.gen.seed = 3;
  // An attempt discarded over its quota ends before the win-rate test: tested stays 0 although
  // discarded has grown.
  RowReport report = h.gen.GenerateCurrentMap(20);
  EXPECT_TRUE(h.written.empty());
  EXPECT_EQ(report.tested, 0);
  EXPECT_GT(report.discarded, 0);
}

TEST(Generator, ZeroRatioIsNotWrittenAndEveryOtherRatioIs) {
  Harness h(MakeRow(6, 6, 2, 26, 60, Symmetry::None, "", "", "", 80));
  h.gen.seed = 9;
  h.fixedWins = 0;
  RowReport report = h.gen.GenerateCurrentMap(10);
  EXPECT_GT(report.tested, 0);
  EXPECT_TRUE(h.written.empty());
  h.fixedWins = 835;  // 83.5 % rounds to 84 (halves to even)
  report = h.gen.GenerateCurrentMap(10);
  ASSERT_FALSE(h.written.empty());
  EXPECT_EQ(h.written[0].percent, 84);
  // The first call wrote nothing, so numbering starts at 0 here and the last index is one below
  // the number of maps.
  EXPECT_EQ(h.written[0].index, 0);
  EXPECT_EQ(h.written.back().index, static_cast<int>(h.written.size()) - 1);
}

TEST(Generator, BottomLayerIsReplayedAfterAMissAndRenewedAfterAHit) {
  Harness h(MakeRow(6, 6, 2, 26, 60, Symmetry::None, "", "", "", 80));
  h.gen.seed = 21;
  h.gen.keepLastBoard = true;
  h.fixedWins = 200;  // far outside the target window: every tested attempt misses
  RowReport report;
  // Reads the generator's own tiles, so it describes the latest attempt only; a bottom layer to
  // compare later must be saved before the next Attempt.
  auto bottom = [&] {
    std::set<std::tuple<int, int>> s;
    for (Tile* t : h.gen.Tiles().GetTiles())
      if (t->gridL == 0) s.insert({t->gridX, t->gridY});
    return s;
  };
  // Find a first tested attempt, which stores its bottom layer.
  int a = 0;
  while (h.gen.Attempt(a++, report) != AttemptEnd::Written) ASSERT_LT(a, 50);
  // Written does not mean a hit: at 200 wins of 1000 the map is written with 20 %, far from the
  // target of 80 %, and its bottom layer is kept for reuse.
  ASSERT_TRUE(h.gen.BaseStored());
  auto first = bottom();
  int replays = 0;
  for (int i = 0; i < 12; ++i) {
    h.gen.Attempt(a++, report);
    if (bottom() == first) ++replays;
  }
  EXPECT_EQ(replays, 12);
  EXPECT_EQ(h.gen.ReuseCounter(), 12);
  h.gen.Attempt(a++, report);  // the 13th reuse drops the stored layer and lays a fresh one
  EXPECT_NE(bottom(), first);
  // Whether the fresh layer was stored (a tested miss) or not, its reuses count from 0 again.
  EXPECT_EQ(h.gen.ReuseCounter(), 0);
  h.fixedWins = 800;  // a hit drops the stored layer
  while (h.gen.Attempt(a++, report) != AttemptEnd::Written) ASSERT_LT(a, 200);
  EXPECT_TRUE(h.gen.LastHit());
  EXPECT_FALSE(h.gen.BaseStored());
}

TEST(Generator, OnlyAWinRateInsideTheTargetWindowIsAHit) {
  // Target 80 %, window 70-90 %: misses on both sides keep the stored bottom layer.
  struct Case {
    int wins;  // of 1000 plays
    bool hit;
  } cases[] = {{200, false}, {650, false}, {750, true}, {850, true}, {950, false}, {1000, false}};
  for (const Case& c : cases) {
    // A new Harness with the same seed for each case leaves the win count as the only difference,
    // and no stored layer carries over from the case before.
    Harness h(MakeRow(6, 6, 2, 26, 60, Symmetry::None, "", "", "", 80));
    h.gen.seed = 21;
    h.fixedWins = c.wins;
    RowReport report;
    int a = 0;
    while (h.gen.Attempt(a++, report) != AttemptEnd::Written) ASSERT_LT(a, 50) << c.wins;
    EXPECT_EQ(h.gen.LastHit(), c.hit) << c.wins << " wins";
    EXPECT_EQ(report.hits, c.hit ? 1 : 0) << c.wins << " wins";
    EXPECT_EQ(h.gen.BaseStored(), !c.hit) << c.wins << " wins";
  }
}

TEST(Generator, AmountUsedUpBelowTheTopLayerIsInvalid) {
  // Three layers but only enough tiles for the bottom one.
  Harness h(MakeRow(6, 6, 3, 10, 60, Symmetry::None));
  // 60 % of a 6 by 6 board is about 21 tiles, so an amount of 10 runs out on the bottom layer.
  // Each of the ten attempts must count as a failed layout.
  h.gen.seed = 1;
  RowReport report = h.gen.GenerateCurrentMap(10);
  EXPECT_EQ(report.layoutsFailed, 10);
  EXPECT_TRUE(h.written.empty());
}

TEST(Generator, SameSeedGivesSameMapsWhateverTheThreads) {
  MainMapInfo row = MakeRow(5, 6, 3, 44, 80, Symmetry::Y, "[0_2_1x1]", "[4_2]");
  auto run = [&](int threads) {
    // Declared before gen, whose callback refers to it, so the workers outlive the generator.
    Workers workers(threads);
    std::vector<std::pair<int, std::vector<TileData>>> out;
    LevelGenerator gen(
        row,
        [&](const MapData& map, int length, int plays, uint64_t seed) {
          return workers.TestWinRate(map, length, plays, seed);
        },
        [&](const ExtraMapInfo&, int percent, const FixedList<Tile*>& tiles, int length, int) {
          std::vector<TileData> v;
          for (int i = 0; i < length; ++i) v.emplace_back(*tiles.Data()[i]);
          out.emplace_back(percent, std::move(v));
          return std::string();
        });
    gen.seed = 4242;
    gen.testWinRateTime = 60;
    gen.GenerateCurrentMap(8);
    return out;
  };
  auto one = run(1);
  auto three = run(3);
  ASSERT_FALSE(one.empty());
  ASSERT_EQ(one.size(), three.size());
  // The percentages show whether the plays gave the same result on one thread and on three. The
  // order of maps counts too, since a hit or a miss decides whether the next attempt reuses the
  // bottom layer.
  for (size_t i = 0; i < one.size(); ++i) {
    EXPECT_EQ(one[i].first, three[i].first);
    ASSERT_EQ(one[i].second.size(), three[i].second.size());
    for (size_t j = 0; j < one[i].second.size(); ++j) EXPECT_TRUE(one[i].second[j].IsEqual(three[i].second[j]));
  }
}
