// The level-start search on every shipped map: median and worst over many seeds per map, and
// a fingerprint of what the searches dealt (the kinds of every search and the numbers drawn),
// so that two builds can be compared for speed and for sameness in one go.
//
//   cmake --build build/rel --target bench_level_start
//   build/rel/bench/bench_level_start [--seeds 60] [--jobs 1] [--only 6/9,6/23] [--packs DIR]
//
// The search runs as the game's worker runs it (GameUtils::GenMapCore on view-less pooled
// tiles) but without the time limit, so a slow map shows its whole cost. Times are the
// thread's processor time, so a busy machine that takes the core away does not count; every
// map is searched by one thread, seed after seed, and with --jobs above 1 maps run side by
// side (the fingerprints stay the same).

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <time.h>

#include "board/BoardController.h"
#include "board/GameUtils.h"
#include "board/PoolController.h"
#include "board/TileController.h"
#include "board/Utils.h"
#include "data/MapFile.h"

namespace {

using namespace Mahjong;
namespace fs = std::filesystem;

struct MapRun {
  int pack = 0;
  int map = 0;
  int tiles = 0;
  double medianMs = 0;
  double worstMs = 0;
  uint64_t print = 0;
  std::string error;
};

// FNV-1a over integers.
void Mix(uint64_t& hash, int64_t v) {
  for (int i = 0; i < 8; ++i) {
    hash ^= static_cast<uint64_t>(v >> (8 * i)) & 0xFF;
    hash *= 0x100000001B3ull;
  }
}

double ThreadMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

void RunMap(const fs::path& file, int seeds, MapRun& run) {
  MapData stored;
  try {
    stored = DataUtils::LoadMap(file);
  } catch (const std::exception& e) {
    run.error = e.what();
    return;
  }
  run.tiles = static_cast<int>(stored.tiles.size());
  BoardController board(Config::MaxWidth, Config::MaxHeight, Config::MaxLayer);
  PoolController pool(false, false);
  TileController tiles(board, pool);
  std::vector<double> times;
  uint64_t print = 0xCBF29CE484222325ull;
  for (int s = 0; s < seeds; ++s) {
    MapData map = stored;
    Utils::Rand().Seed(1000000ull * static_cast<uint64_t>(s + 1) + 1000ull * run.pack + run.map);
    const double begin = ThreadMs();
    GameUtils::GenMapCore(map, tiles, &pool);
    times.push_back(ThreadMs() - begin);
    for (const TileData& t : map.tiles) Mix(print, t.type);
    Mix(print, static_cast<int64_t>(Utils::Rand().Draws()));
  }
  std::sort(times.begin(), times.end());
  run.medianMs = times[times.size() / 2];
  run.worstMs = times.back();
  run.print = print;
}

std::vector<std::pair<int, int>> ParseOnly(const std::string& list) {
  std::vector<std::pair<int, int>> only;
  size_t at = 0;
  while (at < list.size()) {
    size_t end = list.find(',', at);
    if (end == std::string::npos) end = list.size();
    int pack = 0, map = 0;
    if (std::sscanf(list.substr(at, end - at).c_str(), "%d/%d", &pack, &map) == 2) only.emplace_back(pack, map);
    at = end + 1;
  }
  return only;
}

}  // namespace

int main(int argc, char** argv) {
  int seeds = 60;
  int jobs = 1;
  fs::path packs = fs::path(LUMORA_SOURCE_DIR) / "assets" / "Packs";
  std::vector<std::pair<int, int>> only;
  for (int i = 1; i < argc; i += 2) {
    const std::string flag = argv[i];
    // scripts/bench.sh hands every program the same Google Benchmark flags: not ours.
    if (flag.rfind("--benchmark_", 0) == 0) {
      --i;
      continue;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "%s needs a value\n", flag.c_str());
      return 2;
    }
    if (flag == "--seeds") {
      seeds = std::max(1, std::atoi(argv[i + 1]));
    } else if (flag == "--jobs") {
      jobs = std::max(1, std::atoi(argv[i + 1]));
    } else if (flag == "--only") {
      only = ParseOnly(argv[i + 1]);
    } else if (flag == "--packs") {
      packs = argv[i + 1];
    } else {
      std::fprintf(stderr, "unknown option %s\n", flag.c_str());
      return 2;
    }
  }

  std::vector<MapRun> runs;
  for (int p = 1; fs::is_directory(packs / std::to_string(p)); ++p) {
    for (int m = 1; fs::is_regular_file(packs / std::to_string(p) / std::to_string(m)); ++m) {
      if (only.empty() || std::find(only.begin(), only.end(), std::make_pair(p, m)) != only.end()) {
        runs.push_back({});
        runs.back().pack = p;
        runs.back().map = m;
      }
    }
  }
  if (runs.empty()) {
    std::fprintf(stderr, "no maps under %s\n", packs.string().c_str());
    return 2;
  }

  std::atomic<size_t> next{0};
  std::vector<std::thread> workers;
  for (int j = 0; j < jobs; ++j) {
    workers.emplace_back([&] {
      for (size_t i = next++; i < runs.size(); i = next++)
        RunMap(packs / std::to_string(runs[i].pack) / std::to_string(runs[i].map), seeds, runs[i]);
    });
  }
  for (std::thread& worker : workers) worker.join();

  std::printf("%-6s %6s %10s %10s  %s\n", "map", "tiles", "median ms", "worst ms", "fingerprint");
  int over = 0;
  int failed = 0;
  uint64_t all = 0xCBF29CE484222325ull;
  for (const MapRun& run : runs) {
    const std::string name = std::to_string(run.pack) + "/" + std::to_string(run.map);
    if (!run.error.empty()) {
      std::printf("%-6s failed: %s\n", name.c_str(), run.error.c_str());
      ++failed;
      continue;
    }
    std::printf("%-6s %6d %10.2f %10.2f  %016llx\n", name.c_str(), run.tiles, run.medianMs, run.worstMs,
                static_cast<unsigned long long>(run.print));
    over += run.worstMs >= 100.0;
    Mix(all, static_cast<int64_t>(run.print));
  }
  std::vector<const MapRun*> slowest;
  for (const MapRun& run : runs)
    if (run.error.empty()) slowest.push_back(&run);
  std::sort(slowest.begin(), slowest.end(), [](const MapRun* a, const MapRun* b) { return a->worstMs > b->worstMs; });
  std::printf("\n%zu maps, %d seeds each; worst 100 ms or more on %d; all fingerprints %016llx\nslowest:", runs.size(),
              seeds, over, static_cast<unsigned long long>(all));
  for (size_t i = 0; i < slowest.size() && i < 8; ++i)
    std::printf(" %d/%d %.1f/%.1f", slowest[i]->pack, slowest[i]->map, slowest[i]->medianMs, slowest[i]->worstMs);
  std::printf(" (median/worst ms)\n");
  return failed == 0 ? 0 : 1;
}
