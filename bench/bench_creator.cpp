// The creator's hot paths: the win-rate test of 1000 plays on one core, the same test spread
// over 1, 2 and all workers (plays per second), and a whole generation batch.

#include <benchmark/benchmark.h>

#include <thread>

#include "Layouts.h"
#include "base/Log.h"
#include "board/Tile.h"
#include "creator/BatchGenerator.h"
#include "creator/MainMapInfo.h"
#include "creator/SpecialTileService.h"
#include "creator/Workers.h"

using namespace Mahjong;

namespace {

MapData PyramidMap() {
  MapData map;
  map.tiles = Lumora::Bench::Pyramid144();
  return map;
}

// A 144-tile layout as the generator lays it (8 x 9 tiles, 4 layers, both mirrors).
MapData GeneratedMap() {
  SetLogSink({});
  std::vector<std::string> cells(MainMapInfo::CellCount);
  cells[MainMapInfo::LvIdRowIdx] = std::string("1");
  cells[MainMapInfo::WidthRowIdx] = std::string("8");
  cells[MainMapInfo::HeightRowIdx] = std::string("9");
  cells[MainMapInfo::LayerRowIdx] = std::string("4");
  cells[MainMapInfo::AmountRowIdx] = std::string("144");
  cells[MainMapInfo::BaseFillRowIdx] = std::string("70");
  cells[MainMapInfo::SymmetryRowIdx] = std::string("3");
  SpecialTileService service;
  MainMapInfo row(cells, service);
  MapData map;
  LevelGenerator gen(
      row,
      [](const MapData&, int, int plays, uint64_t) {
        TestInfo t;
        t.totalWin = plays;
        return t;
      },
      [&](const ExtraMapInfo&, int, const FixedList<Tile*>& tiles, int length, int) {
        if (map.tiles.empty())
          for (int i = 0; i < length; ++i) map.tiles.emplace_back(*tiles.Data()[i]);
        return std::string();
      });
  gen.seed = 7;
  gen.GenerateCurrentMap(40);
  return map;
}

// The bench layouts' stepped pyramid: full 8 x 9 rows that the smart player rarely clears, so
// every play needs some hundred deals before its dumb play (the hard case).
void BM_WinRateTest1000Plays144Tiles(benchmark::State& state) {
  MapData map = state.range(0) == 0 ? GeneratedMap() : PyramidMap();
  TrialContext ctx;
  uint64_t seed = 1;
  int wins = 0;
  for (auto _ : state) {
    TestInfo info = WinRate::Run(ctx, map, static_cast<int>(map.tiles.size()), 1000, seed++);
    wins = info.totalWin;
    benchmark::DoNotOptimize(info);
  }
  state.counters["winRate"] = wins / 1000.0;
  state.counters["tiles"] = static_cast<double>(map.tiles.size());
}
BENCHMARK(BM_WinRateTest1000Plays144Tiles)
    ->ArgName("pyramid")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// Plays per second of one test spread over N workers; compare with N = 1 for the scaling.
void BM_WinRateTestWorkers(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  MapData map = GeneratedMap();
  Workers workers(threads);
  const int plays = 1000 * threads;
  uint64_t seed = 1;
  for (auto _ : state) {
    TestInfo info = workers.TestWinRate(map, static_cast<int>(map.tiles.size()), plays, seed++);
    benchmark::DoNotOptimize(info);
  }
  state.counters["plays/s"] =
      benchmark::Counter(static_cast<double>(plays) * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["threads"] = threads;
}
BENCHMARK(BM_WinRateTestWorkers)
    ->Arg(1)
    ->Arg(2)
    ->Arg(static_cast<int>(std::max(2u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

// A batch of rows: rows in parallel, each test spread over the free workers.
void BM_GenerateBatch(benchmark::State& state) {
  SetLogSink({});
  const int threads = static_cast<int>(state.range(0));
  std::vector<MainMapInfo> rows;
  SpecialTileService service;
  for (int i = 0; i < 2 * threads; ++i) {
    std::vector<std::string> cells(MainMapInfo::CellCount);
    cells[MainMapInfo::LvIdRowIdx] = std::to_string(100 + i);
    cells[MainMapInfo::WidthRowIdx] = std::string("8");
    cells[MainMapInfo::HeightRowIdx] = std::string("9");
    cells[MainMapInfo::LayerRowIdx] = std::string("4");
    cells[MainMapInfo::AmountRowIdx] = std::string("144");
    cells[MainMapInfo::BaseFillRowIdx] = std::string("80");
    cells[MainMapInfo::WinRateRowIdx] = std::string("50");
    cells[MainMapInfo::SymmetryRowIdx] = std::string("3");
    rows.emplace_back(cells, service);
  }
  Workers workers(threads);
  BatchOptions options;
  options.exportFolderPath = "/tmp/lumora-bench-creator";
  options.buildCount = 4;
  options.plays = 250;
  options.thumbnails = false;
  long attempts = 0;
  for (auto _ : state) {
    auto result = GenerateBatch(rows, options, workers, {});
    for (auto& r : result.reports) attempts += r.attempts;
  }
  state.counters["rows/s"] =
      benchmark::Counter(static_cast<double>(rows.size()) * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["threads"] = threads;
}
BENCHMARK(BM_GenerateBatch)
    ->Arg(1)
    ->Arg(2)
    ->Arg(static_cast<int>(std::max(2u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
