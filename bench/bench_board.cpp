// The rules core's hot paths: one automatic game, one deal with band checks, a deal and its
// trial as the win-rate test makes them, the in-game shuffle and the level-start search, on a
// 144-tile pyramid and a dense 280-tile board.
//
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMORA_BENCH=ON
//   cmake --build build/bench --target bench_board && build/bench/bench/bench_board

#include <benchmark/benchmark.h>

#include <thread>
#include <vector>

#include "Layouts.h"
#include "board/BoardController.h"
#include "board/BotController.h"
#include "board/GameUtils.h"
#include "board/PoolController.h"
#include "board/ShuffleUtils.h"
#include "board/TileController.h"
#include "board/Utils.h"

namespace {

using namespace Mahjong;

std::vector<TileData> LayoutOf(int which) {
  return which == 0 ? Lumora::Bench::Pyramid144() : Lumora::Bench::Dense280();
}
const char* NameOf(int which) { return which == 0 ? "pyramid144" : "dense280"; }

// A trial setting: the game's grid, a view-less pool and the live board, warmed up.
struct Bench {
  BoardController board{Config::MaxWidth, Config::MaxHeight, Config::MaxLayer};
  PoolController pool{false, false};
  TileController controller{board, pool};
  BotController bot;
  MapData map;
  std::vector<std::vector<TileData>> deals;  // band-checked deals, played in turn

  explicit Bench(int which, int dealCount = 64) {
    Utils::Rand().Seed(1);
    map.tiles = LayoutOf(which);
    const int n = static_cast<int>(map.tiles.size());
    for (int i = 0; i < dealCount; ++i) {
      ShuffleUtils::ShuffleTileType(bot, controller, map.tiles.data(), n);
      deals.push_back(map.tiles);
    }
  }
  void Lay(int i) {
    const std::vector<TileData>& deal = deals[i % deals.size()];
    controller.Init(deal.data(), static_cast<int>(deal.size()));
  }
};

template <bool Smart>
void BM_Game(benchmark::State& state) {
  Bench bench(static_cast<int>(state.range(0)));
  int i = 0;
  int64_t won = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bench.controller.Clear(true);
    bench.Lay(i++);
    state.ResumeTiming();
    won += Smart ? bench.bot.PlaySmart(bench.controller) : bench.bot.PlayDump(bench.controller);
  }
  state.counters["won"] = benchmark::Counter(static_cast<double>(won), benchmark::Counter::kAvgIterations);
  state.SetLabel(NameOf(static_cast<int>(state.range(0))));
}

// A whole trial as the search runs it: lay the board, play, clear.
void BM_SmartTrial(benchmark::State& state) {
  Bench bench(static_cast<int>(state.range(0)));
  int i = 0;
  for (auto _ : state) {
    bench.Lay(i++);
    benchmark::DoNotOptimize(bench.bot.PlaySmart(bench.controller));
    bench.controller.Clear(true);
  }
  state.SetLabel(NameOf(static_cast<int>(state.range(0))));
}

void BM_DealWithBandChecks(benchmark::State& state) {
  Bench bench(static_cast<int>(state.range(0)), 1);
  const int n = static_cast<int>(bench.map.tiles.size());
  for (auto _ : state) {
    ShuffleUtils::ShuffleTileType(bench.bot, bench.controller, bench.map.tiles.data(), n);
    benchmark::ClobberMemory();
  }
  state.SetLabel(NameOf(static_cast<int>(state.range(0))));
}

// The win-rate test's step: a deal of the whole board without band checks and the smart
// player's trial of it, with the words of a caller that deals the same records again and again.
void BM_DealAndTrial(benchmark::State& state) {
  Bench bench(static_cast<int>(state.range(0)), 1);
  const int n = static_cast<int>(bench.map.tiles.size());
  uint64_t split = 0;
  uint64_t shapes = 0;
  int64_t won = 0;
  for (auto _ : state) {
    ShuffleUtils::ShuffleTileType(bench.map.tiles.data(), n, split);
    won += bench.bot.PlayMap(bench.controller, bench.map, n, &shapes);
    bench.controller.Clear(true);
  }
  state.counters["won"] = benchmark::Counter(static_cast<double>(won), benchmark::Counter::kAvgIterations);
  state.SetLabel(NameOf(static_cast<int>(state.range(0))));
}

// One level-start search per iteration; run as single searches so the median is the median
// search.
void BM_WholeBoardSearch(benchmark::State& state) {
  static uint64_t repetition = 0;
  Bench bench(static_cast<int>(state.range(0)), 1);
  // A different search each repetition (the set-up seeds the same numbers every time).
  Utils::Rand().Seed(1000 + repetition++);
  for (auto _ : state) {
    GameUtils::GenMapCore(bench.map, bench.controller, &bench.pool);
    benchmark::ClobberMemory();
  }
  state.SetLabel(NameOf(static_cast<int>(state.range(0))));
}

// The in-game shuffle of a board in play: in one go (as the creator runs it), and the main
// thread's share when it deals on its worker (taking the board apart, laying the new one).
template <bool Threaded>
void BM_InGameShuffle(benchmark::State& state) {
  Bench bench(static_cast<int>(state.range(0)), 1);
  const int n = static_cast<int>(bench.map.tiles.size());
  bench.controller.Init(bench.map, n, false, true);
  for (auto _ : state) {
    if (Threaded) {
      ShuffleDeal deal(bench.map, bench.controller);
      deal.Start();
      state.PauseTiming();
      while (!deal.Poll()) std::this_thread::yield();
      state.ResumeTiming();
      deal.Finish();
    } else {
      GameUtils::Shuffle(bench.map, bench.controller, bench.board);
    }
    benchmark::ClobberMemory();
  }
  state.SetLabel(NameOf(static_cast<int>(state.range(0))));
}

BENCHMARK(BM_Game<true>)->Name("PlaySmartGame")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Game<false>)->Name("PlayDumpGame")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SmartTrial)->Name("SmartTrial")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DealWithBandChecks)->Name("DealWithBandChecks")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DealAndTrial)->Name("DealAndTrial")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InGameShuffle<false>)->Name("InGameShuffle")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InGameShuffle<true>)->Name("InGameShuffleMainThread")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeBoardSearch)
    ->Name("WholeBoardSearch")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Repetitions(101)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
