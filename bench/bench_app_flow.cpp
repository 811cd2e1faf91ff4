// The app's own frames, headless at 540 x 960 with the shipped packs: every frame of the landing
// page (the game is built while its bar runs) up to the home screen; the frames of the home
// screen while its pages flip and its map list scrolls; and a map cell's tap on the full board
// (pack 6 map 4) to the level's first frame, as work (the frames' wall time, without the 0.08 s
// press delay that the game waits on purpose). Reports the median and the longest frame.
//
//   cmake --build build/bench --target bench_app_flow && build/bench/bench/bench_app_flow [--runs 5]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "BenchAssets.h"
#include "app/LevelFlow.h"
#include "app/MainManager.h"
#include "app/PackSelectionScreen.h"
#include "data/UserData.h"
#include "gameplay/GameManager.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path Scratch() {
  const fs::path dir = Lumora::Bench::ScratchFolder("app");
  Lumora::Bench::LinkAssetFolders(dir / "assets", true);
  return dir;
}

struct Frames {
  std::vector<double> ms;
  void Add(double v) { ms.push_back(v); }
  double Median() const {
    if (ms.empty()) return 0;
    std::vector<double> s = ms;
    std::sort(s.begin(), s.end());
    return s[s.size() / 2];
  }
  double Max() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

double Step(Platform::Engine& engine) {
  const auto begin = Clock::now();
  engine.Step();
  return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
}

bool StepUntil(Platform::Engine& engine, Frames* frames, const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames && !done(); ++i) {
    const double ms = Step(engine);
    if (frames) frames->Add(ms);
  }
  return done();
}

void Click(Platform::Engine& engine, const std::string& name) {
  Platform::GameObject* o = engine.scene().Find(name);
  if (!o || !o->GetComponent<Platform::Button>()) {
    std::fprintf(stderr, "bench_app_flow: no button %s\n", name.c_str());
    std::exit(1);
  }
  o->GetComponent<Platform::Button>()->Click();
}

struct Run {
  Frames landing, home, tap;
  double tapWorkMs = 0;
  double firstMapPageMs = 0;  // the first ShowMap, outside any frame
};

Run OneRun() {
  Run run;
  Platform::EngineConfig c;
  c.backend = Platform::Backend::Headless;
  c.audio = false;
  c.vsync = false;
  Platform::Engine engine(c);
  // A player who reached the last pack: every map of pack 6 can be tapped.
  General::UserData user;
  user.Reset();
  user.currentPack = 6;
  user.currentMap = 24;
  user.isTutorial1 = user.isTutorial2 = true;
  user.seeSelectTutorial = true;
  user.hasSound = user.hasMusic = false;
  user.Save();
  auto& manager = Mahjong::MainManager::Create(engine, user, {});
  if (!StepUntil(
          engine, &run.landing, [&] { return manager.ScreenName() == "PackSelectionScreen"; }, 3000)) {
    std::fprintf(stderr, "bench_app_flow: the home screen never showed (%s)\n", manager.TopName().c_str());
    std::exit(1);
  }
  Mahjong::PackSelectionScreen& home = *manager.Home();
  StepUntil(
      engine, nullptr, [&] { return !home.Blocked(); }, 600);
  // Flip to pack 6's maps and back, twice, then scroll the map list down and up. The first map
  // page also loads the cells' digits and icons.
  for (int i = 0; i < 2; ++i) {
    const auto shown = Clock::now();
    home.ShowMap(6, true);
    if (i == 0) run.firstMapPageMs = std::chrono::duration<double, std::milli>(Clock::now() - shown).count();
    StepUntil(
        engine, &run.home, [] { return false; }, 30);
    home.Toggle(true);
    StepUntil(
        engine, &run.home, [] { return false; }, 30);
  }
  home.ShowMap(6, true);
  StepUntil(
      engine, &run.home, [] { return false; }, 30);
  for (float steps : {-3.f, -3.f, 3.f, 3.f}) {
    engine.input().InjectWheel(steps);
    StepUntil(
        engine, &run.home, [] { return false; }, 20);
  }
  // The full board: tap, the press delay, the level's first frame.
  Click(engine, "map-4");
  const auto begin = Clock::now();
  StepUntil(
      engine, &run.tap, [&] { return manager.ScreenName() == "GamePlayScreen"; }, 600);
  run.tap.Add(Step(engine));  // the level's first frame drawn
  const double all = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
  // The frames that only waited out the press delay cost what an idle home frame costs.
  run.tapWorkMs = all - run.home.Median() * static_cast<double>(run.tap.ms.size() - 2);
  manager.Quit();
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 5;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[i + 1]));
  const fs::path scratch = Scratch();
  setenv("LUMORA_ASSETS", (scratch / "assets").c_str(), 1);
  setenv("LUMORA_DATA_DIR", (scratch / "data").c_str(), 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Frames landingMax, homeMax, tapWork, landingMedian, firstMapPage;
  for (int r = 0; r < runs; ++r) {
    fs::remove_all(scratch / "data");
    const Run run = OneRun();
    landingMax.Add(run.landing.Max());
    landingMedian.Add(run.landing.Median());
    homeMax.Add(run.home.Max());
    tapWork.Add(run.tapWorkMs);
    firstMapPage.Add(run.firstMapPageMs);
    std::printf(
        "run %d: landing %zu frames, median %.2f ms, longest %.2f ms; home longest %.2f ms (median %.2f); "
        "first map page %.2f ms; map tap to first frame %.1f ms of work over %zu frames, longest %.2f ms\n",
        r + 1, run.landing.ms.size(), run.landing.Median(), run.landing.Max(), run.home.Max(), run.home.Median(),
        run.firstMapPageMs, run.tapWorkMs, run.tap.ms.size(), run.tap.Max());
  }
  std::printf(
      "median of %d runs: landing longest frame %.2f ms (goal 8), home longest frame %.2f ms (goal 4), "
      "first map page (pictures loaded) %.2f ms, map tap to the full board's first frame %.1f ms (goal 50)\n",
      runs, landingMax.Median(), homeMax.Median(), firstMapPage.Median(), tapWork.Median());
  fs::remove_all(scratch);
  return 0;
}
