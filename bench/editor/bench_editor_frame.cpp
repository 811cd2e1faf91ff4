// The designer's window on the full 16 x 18 x 6 board (280 tiles): one whole frame (panels,
// the board's scene step and drawing, the upload of its picture and the window's drawing with
// SDL's software renderer on the dummy display), with the camera still and moving; and opening
// a map to its first frame, with and without the deal.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "EditorWindow.h"
#include "Layouts.h"
#include "data/MapFile.h"

namespace {

namespace fs = std::filesystem;
using namespace Mahjong;

struct Bench {
  fs::path dir = fs::temp_directory_path() / ("lumora_bench_editor_" + std::to_string(getpid()));
  fs::path map = dir / "full.bytes";
  std::unique_ptr<EditorWindow> window;
  Bench() {
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("LUMORA_DATA_DIR", (dir / "data").c_str(), 1);
    setenv("LUMORA_ASSETS", LUMORA_SOURCE_DIR "/assets", 1);
    setenv("LUMORA_GENERATED_ASSETS", LUMORA_BINARY_DIR "/assets-gen", 1);
    const auto tiles = Lumora::Bench::Dense280();
    DataUtils::SaveTiles(map, ExtraMapInfo{}, std::span<const TileData>(tiles));
    EditorWindow::Options options;
    options.softwareRenderer = true;
    options.vsync = false;
    options.batchLog = true;  // as the program runs it
    options.screen.store = dir / "prefs.json";
    window = std::make_unique<EditorWindow>(options);
    window->Screen().Open(map);
    for (int i = 0; i < 5; ++i) window->Frame(1.0f / 60.0f);
  }
  ~Bench() {
    window.reset();
    fs::remove_all(dir);
  }
};

Bench& Shared() {
  static Bench bench;
  return bench;
}

void BM_EditorFrameStill(benchmark::State& state) {
  Bench& b = Shared();
  for (auto _ : state) b.window->Frame(1.0f / 60.0f);
}
BENCHMARK(BM_EditorFrameStill)->Unit(benchmark::kMillisecond);

// The camera moves every frame, so the board is drawn whole each time.
void BM_EditorFrameMoving(benchmark::State& state) {
  Bench& b = Shared();
  float dx = 0.05f;
  for (auto _ : state) {
    b.window->Screen().Scene().MoveCamera(dx, 0);
    dx = -dx;
    b.window->Frame(1.0f / 60.0f);
  }
}
BENCHMARK(BM_EditorFrameMoving)->Unit(benchmark::kMillisecond);

void BM_OpenToFirstFrame(benchmark::State& state) {
  Bench& b = Shared();
  const bool deal = state.range(0) != 0;
  for (auto _ : state) {
    b.window->Screen().Open(b.map, deal);
    b.window->Frame(1.0f / 60.0f);
  }
  state.SetLabel(deal ? "faces dealt" : "faces kept");
}
BENCHMARK(BM_OpenToFirstFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Every shipped map in turn, dealt: the designer's usual open.
void BM_OpenShippedToFirstFrame(benchmark::State& state) {
  Bench& b = Shared();
  std::vector<fs::path> maps;
  for (const auto& pack : fs::directory_iterator(LUMORA_SOURCE_DIR "/assets/Packs"))
    for (const auto& map : fs::directory_iterator(pack.path())) maps.push_back(map.path());
  std::sort(maps.begin(), maps.end());
  size_t next = 0;
  double slowest = 0;
  fs::path slowestMap;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    b.window->Screen().Open(maps[next], true);
    b.window->Frame(1.0f / 60.0f);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (ms > slowest) {
      slowest = ms;
      slowestMap = maps[next];
    }
    next = (next + 1) % maps.size();
  }
  state.counters["slowest_ms"] = slowest;
  state.SetLabel(std::to_string(maps.size()) + " maps; slowest " + slowestMap.parent_path().filename().string() + "/" +
                 slowestMap.filename().string());
}
BENCHMARK(BM_OpenShippedToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
