// Frame work of the game on the full 16 x 18 x 6 board: one Step of the headless engine (update
// of every component, routines, tweens and the software renderer's drawing of the 540 x 960
// frame), while idle, while pairs are matched, and during a reshuffle; and the longest frame while
// the level-start deal runs on its thread, the level's first frame and the longest frame of the
// falling-in; and the still board drawn whole, its tiles' looks stacked ahead or drawn layer by layer.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "BenchAssets.h"
#include "app/Autoplayer.h"
#include "app/LevelFlow.h"
#include "base/Random.h"
#include "board/TileController.h"
#include "board/Utils.h"
#include "data/UserData.h"
#include "gameplay/GameManager.h"
#include "gameplay/TileAssetHolder.h"
#include "gameplay/TileLooks.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace {

namespace fs = std::filesystem;
using namespace Mahjong;

// Six layers, each a grid of 2 x 2 tiles shifted by one cell: 72 + 56 + 42 + 30 + 20 + 12 tiles.
std::vector<TileData> FullBoard() {
  std::vector<TileData> tiles;
  for (int l = 0; l < 6; ++l)
    for (int y = 0; y < 9 - l; ++y)
      for (int x = 0; x < 8 - l; ++x)
        tiles.emplace_back(l + 2 * x, l + 2 * y, 2, 2, l, 0, ObjectiveType::None, BlockerType::None, PowerupType::None,
                           true, 0);
  return tiles;
}

struct Game {
  std::unique_ptr<Platform::Engine> engine;
  General::UserData user;
  std::unique_ptr<LevelFlow> flow;
  double firstFrameMs = 0;
  double longestDealFrameMs = 0;
  double longestFallFrameMs = 0;
  int dealFrames = 0;

  Game() {
    static const fs::path assets = Lumora::Bench::OneMapAssets("frame", 1, FullBoard());
    setenv("LUMORA_ASSETS", assets.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Platform::EngineConfig c;
    c.backend = Platform::Backend::Headless;
    c.audio = false;
    c.vsync = false;
    engine = std::make_unique<Platform::Engine>(c);
    user.hasSound = user.hasMusic = false;
    user.isTutorial1 = user.isTutorial2 = true;
    Utils::Rand().Seed(3);
    flow = std::make_unique<LevelFlow>(*engine, user);
    flow->SetSeed(9);
    if (!flow->PlayLevel(1, 1)) std::abort();
    // The level's first frame (the whole screen drawn, every text made), then the frames that go
    // on while the deal runs on its worker thread, and those of the falling-in that follows.
    bool dealt = false;
    for (bool first = true; !flow->Manager().IsReady(); first = false) {
      // A frame counts for the deal when the deal was running as it began.
      const bool dealing = flow->Manager().Dealing();
      dealt = dealt || dealing;
      const auto t0 = std::chrono::steady_clock::now();
      engine->Step();
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      if (first) {
        firstFrameMs = ms;
      } else if (dealing || !dealt) {
        longestDealFrameMs = std::max(longestDealFrameMs, ms);
        ++dealFrames;
      } else {
        longestFallFrameMs = std::max(longestFallFrameMs, ms);
      }
    }
    engine->StepFrames(10);
  }
};

void BM_FrameIdle(benchmark::State& state) {
  Game game;
  for (auto _ : state) game.engine->Step();
  state.counters["tiles"] = game.flow->Manager().Tiles().GetTiles().Count();
  state.counters["longestDealFrameMs"] = game.longestDealFrameMs;
  state.counters["dealFrames"] = game.dealFrames;
  state.counters["longestFallFrameMs"] = game.longestFallFrameMs;
  state.counters["firstFrameMs"] = game.firstFrameMs;
}
BENCHMARK(BM_FrameIdle)->Unit(benchmark::kMillisecond);

// The memory the process holds now, in MB.
double ResidentMb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024;
  return 0;
}

// The still board drawn whole every frame: the cost of a frame in which most of the board changes.
// Argument 0: each tile drawn layer by layer (body, face, hatch), as without stacked looks.
void BM_FrameFullRedraw(benchmark::State& state) {
  Game game;
  TileLooks::Enabled = state.range(0) != 0;
  const auto& tiles = game.flow->Manager().Tiles().GetTiles();
  for (int i = 0; i < tiles.Count(); ++i) TileAssetHolder::Of(*tiles[i])->UpdateLook();
  double best = 1e9;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    game.engine->spriteBatch().Invalidate();
    game.engine->Step();
    best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  // The fastest frame: on a busy machine the mean mostly measures the other programs.
  state.counters["bestMs"] = best;
  state.counters["looks"] = static_cast<double>(TileLooks::Count());
  state.counters["rssMb"] = ResidentMb();
  TileLooks::Enabled = true;
}
BENCHMARK(BM_FrameFullRedraw)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Every look of the still board stacked anew, as at a level start or a change of tile set or zoom.
void BM_StackLooks(benchmark::State& state) {
  Game game;
  const auto& tiles = game.flow->Manager().Tiles().GetTiles();
  for (auto _ : state) {
    TileLooks::Clear();
    for (int i = 0; i < tiles.Count(); ++i) TileAssetHolder::Of(*tiles[i])->UpdateLook();
  }
  state.counters["looks"] = static_cast<double>(TileLooks::Count());
}
BENCHMARK(BM_StackLooks)->Unit(benchmark::kMillisecond);

void BM_FrameWhileMatching(benchmark::State& state) {
  Game game;
  game.engine->scene()
      .CreateObject("Autoplayer")
      .AddComponent<Autoplayer>(game.flow->Manager(), game.flow->Ui(), game.flow->Camera());
  for (auto _ : state) {
    game.engine->Step();
    if (game.flow->Manager().Tiles().GetTiles().Count() < 40) {
      state.PauseTiming();
      game.flow->PlayLevel(1, 1);
      while (!game.flow->Manager().IsReady()) game.engine->Step();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_FrameWhileMatching)->Unit(benchmark::kMillisecond);

void BM_FrameDuringShuffle(benchmark::State& state) {
  Game game;
  double longest = 0;
  for (auto _ : state) {
    if (game.flow->Manager().IsPlaying()) {
      state.PauseTiming();
      game.flow->Manager().ActivateShuffleHelp();
      state.ResumeTiming();
    }
    const auto t0 = std::chrono::steady_clock::now();
    game.engine->Step();
    longest =
        std::max(longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  // The frame in which the board deals anew (on the main thread, under the animation).
  state.counters["longestFrameMs"] = longest;
}
BENCHMARK(BM_FrameDuringShuffle)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
