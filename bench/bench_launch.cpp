// Launch to the first frame, as a player starts the game: a fresh process (forked before anything
// of the game ran) opens the engine, the profile of a returning player and the main manager, and
// draws its first frame: the landing page, or with --level 1 1 the level's (its deal still runs).
// In a window when a display is set (DISPLAY, e.g. Xvfb), headless always. Reports the best and
// the median of the runs; the dynamic linking of the program comes before and is not in them.
//
//   cmake --build build/bench --target bench_launch && build/bench/bench/bench_launch [--runs 7]

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchAssets.h"
#include "app/MainManager.h"
#include "data/UserData.h"
#include "platform/Engine.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// In the child: milliseconds from its start to the end of its first frame.
double Launch(Platform::Backend backend, bool level) {
  const auto begin = Clock::now();
  Platform::EngineConfig c;
  c.backend = backend;
  c.audio = false;
  c.vsync = false;
  Platform::Engine engine(c);
  General::UserData user;
  Mahjong::MainManager::Options o;
  if (level) o.level.emplace(1, 1);
  Mahjong::MainManager::Create(engine, user, o);
  engine.Step();
  return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
}

double InChild(Platform::Backend backend, bool level) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  std::fflush(stdout);  // the child's logging must not print the parent's lines again
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const double ms = Launch(backend, level);
    if (write(fds[1], &ms, sizeof ms) != sizeof ms) _exit(1);
    _exit(0);
  }
  close(fds[1]);
  double ms = -1;
  if (read(fds[0], &ms, sizeof ms) != sizeof ms) ms = -1;
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return ms;
}

void Report(const char* what, std::vector<double> ms) {
  std::erase_if(ms, [](double v) { return v < 0; });
  if (ms.empty()) {
    std::printf("%s: failed\n", what);
    return;
  }
  std::sort(ms.begin(), ms.end());
  std::printf("%s: best %.1f ms, median %.1f ms over %zu runs\n", what, ms.front(), ms[ms.size() / 2], ms.size());
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 7;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[i + 1]));
  const fs::path scratch = Lumora::Bench::ScratchFolder("launch");
  Lumora::Bench::LinkAssetFolders(scratch / "assets", true);
  setenv("LUMORA_ASSETS", (scratch / "assets").c_str(), 1);
  setenv("LUMORA_DATA_DIR", (scratch / "data").c_str(), 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  {
    // A returning player: the profile and progress exist, the first opening's remote wait is over.
    General::UserData user;
    user.Reset();
    user.openGameCount = 3;
    user.hasSound = user.hasMusic = false;
    user.Save();
  }
  struct Case {
    const char* name;
    Platform::Backend backend;
    bool level;
  };
  std::vector<Case> cases = {{"headless, landing page", Platform::Backend::Headless, false},
                             {"headless, --level 1 1", Platform::Backend::Headless, true}};
  if (const char* display = std::getenv("DISPLAY"); display && *display) {
    cases.push_back({"window, landing page", Platform::Backend::Window, false});
    cases.push_back({"window, --level 1 1", Platform::Backend::Window, true});
  }
  for (const Case& c : cases) {
    std::vector<double> ms;
    for (int r = 0; r < runs; ++r) ms.push_back(InChild(c.backend, c.level));
    Report(c.name, ms);
  }
  fs::remove_all(scratch);
  return 0;
}
