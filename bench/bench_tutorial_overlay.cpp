// The tutorial's overlay on the full 16 x 18 x 6 board (280 tiles): one Step of the headless
// engine at 540 x 960 with the board still, with and without tutorial 2's two tile holes shown,
// and with the camera moving, which moves the holes with the tiles and remakes their mask in
// every frame. The overlay's cost is the difference between a pair of runs.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "BenchAssets.h"
#include "Layouts.h"
#include "app/LevelFlow.h"
#include "base/Random.h"
#include "data/UserData.h"
#include "gameplay/GameManager.h"
#include "gameplay/TutorialManager.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace {

namespace fs = std::filesystem;
using namespace Mahjong;

struct Game {
  std::unique_ptr<Platform::Engine> engine;
  General::UserData user;
  std::unique_ptr<LevelFlow> flow;

  explicit Game(bool tutorial) {
    // Pack 1 map 2 (tutorial 2's map) is the full board: its tiles at (2,6,0) and (12,6,0) are there.
    static const fs::path assets = Lumora::Bench::OneMapAssets("tutorial", 2, Lumora::Bench::Dense280());
    setenv("LUMORA_ASSETS", assets.c_str(), 1);
    setenv("LUMORA_DATA_DIR", (assets / "data").c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Platform::EngineConfig c;
    c.backend = Platform::Backend::Headless;
    c.audio = false;
    c.vsync = false;
    engine = std::make_unique<Platform::Engine>(c);
    user.hasSound = user.hasMusic = false;
    user.isTutorial1 = true;
    user.isTutorial2 = !tutorial;
    Utils::Rand().Seed(3);
    flow = std::make_unique<LevelFlow>(*engine, user);
    flow->SetSeed(9);
    if (!flow->PlayLevel(1, 2)) std::abort();
    while (!flow->Manager().IsReady()) engine->Step();
    engine->StepFrames(30);
    if (flow->Tutorial().OverlayShown() != tutorial) std::abort();
  }
};

void StillBoard(benchmark::State& state, bool tutorial) {
  Game game(tutorial);
  for (auto _ : state) game.engine->Step();
  state.counters["masks"] = game.flow->Tutorial().Overlay().MasksMade();
}

void MovingCamera(benchmark::State& state, bool tutorial) {
  Game game(tutorial);
  Platform::Transform& cam = game.flow->Camera().transform();
  const Platform::Vec3 p = cam.Position();
  float dx = 0.02f;
  for (auto _ : state) {
    dx = -dx;
    cam.SetPosition({p.x + dx, p.y, p.z});
    game.engine->Step();
  }
  state.counters["masks"] = game.flow->Tutorial().Overlay().MasksMade();
}

void BM_StillBoard(benchmark::State& state) { StillBoard(state, false); }
void BM_StillBoardUnderTutorial(benchmark::State& state) { StillBoard(state, true); }
void BM_MovingCamera(benchmark::State& state) { MovingCamera(state, false); }
void BM_MovingCameraUnderTutorial(benchmark::State& state) { MovingCamera(state, true); }
BENCHMARK(BM_StillBoard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StillBoardUnderTutorial)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MovingCamera)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MovingCameraUnderTutorial)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
