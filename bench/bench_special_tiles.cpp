// The search's trial of a whole deal (an unchecked deal, the smart player's game, the board
// cleared) on shipped maps with special tiles against the same layout with plain tiles, per
// removed tile, so that the cost of the special tiles shows as a ratio within one run.
//
//   cmake --build build/rel --target bench_special_tiles && build/rel/bench/bench_special_tiles
//
// The plain layout keeps every tile's place and size (the fence becomes a 4 x 4 tile on one
// layer) and is played in Classic mode. The
// removals are counted on a replay of the same games with an observer (outside the timing).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "board/BoardController.h"
#include "board/BoardObserver.h"
#include "board/BotController.h"
#include "board/PoolController.h"
#include "board/ShuffleUtils.h"
#include "board/TileController.h"
#include "board/Utils.h"
#include "data/MapFile.h"

namespace {

using namespace Mahjong;

// The last two have a fence.
const char* const Maps[] = {"4/11", "6/3", "6/9", "6/16", "6/23", "4/24", "5/23"};

MapData Shipped(int which, bool plain) {
  MapData map = DataUtils::LoadMap(std::filesystem::path(LUMORA_SOURCE_DIR) / "assets" / "Packs" / Maps[which]);
  if (plain) {
    map.playMode = PlayMode::Classic;
    for (TileData& t : map.tiles) {
      t.objectiveType = ObjectiveType::None;
      t.blockerType = BlockerType::None;
      t.powerupType = PowerupType::None;
    }
  }
  return map;
}

class Removals final : public IBoardObserver {
 public:
  void OnPairRemoved(const Tile&, const Tile* other) override { tiles += other != nullptr ? 2 : 1; }
  void OnFrozenThawed(const Tile&, const Tile&) override {}
  int64_t tiles = 0;
};

struct Table {
  BoardController board{Config::MaxWidth, Config::MaxHeight, Config::MaxLayer};
  PoolController pool{false, false};
  TileController controller{board, pool};
  BotController bot;
};

// One trial from seed: what the search does for a deal on this map.
bool Trial(Table& table, MapData& map, uint64_t seed) {
  const int n = static_cast<int>(map.tiles.size());
  Utils::Rand().Seed(seed);
  ShuffleUtils::ShuffleTileType(map.tiles.data(), n);
  const bool won = table.bot.PlayMap(table.controller, map, n);
  table.controller.Clear(true);
  return won;
}

void BM_WholeDealTrial(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  const bool plain = state.range(1) != 0;
  MapData map = Shipped(which, plain);
  Table table;
  table.controller.isSupportUndo = false;
  uint64_t seed = 1;
  int64_t won = 0;
  for (auto _ : state) won += Trial(table, map, seed++);

  // The same games again, counted.
  Table counted;
  Removals removals;
  counted.controller.isSupportUndo = false;
  counted.controller.observer = &removals;
  MapData replay = Shipped(which, plain);
  for (uint64_t s = 1; s < seed; ++s) Trial(counted, replay, s);
  counted.controller.observer = nullptr;

  state.SetLabel(std::string(Maps[which]) + (plain ? " plain tiles" : " as shipped"));
  state.counters["s/tile"] = benchmark::Counter(static_cast<double>(removals.tiles),
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["won"] = static_cast<double>(won) / static_cast<double>(seed - 1);
}

BENCHMARK(BM_WholeDealTrial)
    ->Name("WholeDealTrial")
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
