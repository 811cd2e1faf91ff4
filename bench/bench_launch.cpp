// Launch to the first frame, as a player starts the game: a fresh process (forked before anything
// of the game ran) opens the engine, the profile of a returning player and the main manager, and
// draws its first frame: the landing page, or with --level 1 1 the level's (its deal still runs).
// In a window when a display is set (DISPLAY, e.g. Xvfb, started with -noreset: a server that
// resets once its last client leaves makes the next start wait for that, as no desktop does),
// headless always. The dynamic linking of the program comes before and is not in these. With a
// display the game itself is started too, as a player does: exec to the end of its first frame,
// and exec to exit of `lumora --help` (the dynamic loader's share). Reports the best and the
// median of the runs.
//
//   cmake --build build/bench --target bench_launch && build/bench/bench/bench_launch [--runs 7]
//   [--game path/to/lumora]

#include <fcntl.h>
#include <spawn.h>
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

extern char** environ;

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

long long Nanoseconds(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

// Starts the game with `args`, its standard output into the returned descriptor (or dropped).
pid_t Spawn(const std::string& game, std::vector<std::string> args, int* out) {
  int fds[2] = {-1, -1};
  if (out && pipe(fds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (out) {
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }
  args.insert(args.begin(), game);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, game.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  if (out) {
    close(fds[1]);
    *out = fds[0];
  }
  return pid;
}

// Exec of the game to the end of its first frame in a window (it prints the time of that).
double ExecToFirstFrame(const std::string& game, bool level) {
  std::vector<std::string> args{"--first-frame"};
  if (level) args.insert(args.end(), {"--level", "1", "1"});
  int out = -1;
  const auto begin = Clock::now();
  const pid_t pid = Spawn(game, args, &out);
  if (pid < 0) return -1;
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = read(out, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  close(out);
  int status = 0;
  waitpid(pid, &status, 0);
  long long end = 0;
  const auto at = text.find("first frame ");
  if (at == std::string::npos || std::sscanf(text.c_str() + at, "first frame %lld", &end) != 1) return -1;
  return static_cast<double>(end - Nanoseconds(begin)) / 1e6;
}

// Exec to exit of `lumora --help`: the dynamic loader and little else.
double ExecHelp(const std::string& game) {
  const auto begin = Clock::now();
  const pid_t pid = Spawn(game, {"--help"}, nullptr);
  if (pid < 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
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
  std::string game = LUMORA_GAME_BIN;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--game") == 0) game = argv[i + 1];
  }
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
  if (const char* display = std::getenv("DISPLAY"); display && *display) {
    std::vector<double> help, landing, level;
    for (int r = 0; r < runs; ++r) {
      help.push_back(ExecHelp(game));
      landing.push_back(ExecToFirstFrame(game, false));
      level.push_back(ExecToFirstFrame(game, true));
    }
    Report("exec lumora --help", help);
    Report("exec lumora, landing page", landing);
    Report("exec lumora --level 1 1", level);
  }
  fs::remove_all(scratch);
  return 0;
}
