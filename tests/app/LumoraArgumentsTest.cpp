// lumora's own bad arguments: exit 2 and one line on the error stream, nothing else.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace TestSupport {
namespace {

// What one run left behind: its exit code, or -1 when it did not exit normally, and the full text
// of both streams.
struct ProgramRun {
  int code;
  std::string out, err;
};

// Runs the game through the shell and waits for it to end. Standard output comes back through the
// pipe and the error stream through a file, as popen carries only one of them. `args` goes into
// the command unquoted, so the shell splits it into words and a path with spaces needs its own
// quotes.
ProgramRun Lumora(const std::string& args) {
  namespace fs = std::filesystem;
  // The process id keeps test programs running at the same time out of each other's folder. It is
  // removed at the end, so each run starts with no saved data.
  const fs::path dir = fs::path(::testing::TempDir()) / ("lumora_args_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string errFile = (dir / "err").string();
  const std::string command = "LUMORA_DATA_DIR='" + (dir / "data").string() +
                              "' LUMORA_ASSETS='" LUMORA_GAME_ASSETS "' SDL_AUDIODRIVER=dummy '" LUMORA_GAME_BIN "' " +
                              args + " 2>'" + errFile + "'";
  ProgramRun run{};
  FILE* pipe = popen(command.c_str(), "r");
  std::array<char, 4096> buffer{};
  while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.out.append(buffer.data(), n);
  // pclose waits for the command to end, so the error file is complete when it is read below.
  const int status = pclose(pipe);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (FILE* f = std::fopen(errFile.c_str(), "r")) {
    while (size_t n = std::fread(buffer.data(), 1, buffer.size(), f)) run.err.append(buffer.data(), n);
    std::fclose(f);
  }
  fs::remove_all(dir);
  return run;
}

TEST(LumoraArguments, BadArgumentsExitTwoWithOneLine) {
  struct Case {
    const char* args;
    const char* says;
  };
  const Case cases[] = {
      {"--seed -1", "--seed"},
      {"--seed 18446744073709551616", "--seed"},  // 2^64
      {"--seed 1e23", "--seed"},
      {"--seed 12x", "--seed"},
      {"--headless --max-seconds inf", "--max-seconds"},
      {"--headless --max-seconds -1", "--max-seconds"},
      {"--headless --max-seconds nan", "--max-seconds"},
      {"--headless --max-seconds 0", "--max-seconds"},
      {"--lang xx", "--lang"},
      {"--level 1", "--level"},
      {"--script commands.txt", "--headless"},
      {"--headless --script /nonexistent/commands.txt", "/nonexistent/commands.txt"},
      {"--bogus", "--bogus"},
      {"--size 12x", "--size"},
      {"--size 0x960", "--size"},
      // A screenshot that cannot be written, after the level was played.
      {"--level 1 1 --headless --autoplay --seed 11 --screenshot /nonexistent/folder/shot.png", "/nonexistent/folder"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = Lumora(c.args);
    EXPECT_EQ(run.code, 2) << c.args;
    // Stops here on an empty stream, because the positions below are counted back from its size.
    ASSERT_FALSE(run.err.empty()) << c.args;
    // One line: the last error line is the only one (the level's own log lines come before it).
    const std::string last = run.err.substr(run.err.rfind('\n', run.err.size() - 2) + 1);
    EXPECT_NE(last.find(c.says), std::string::npos) << c.args << ": " << run.err;
    // The autoplay case plays a level first and may log on the way, so only its last line is
    // checked. For the others the first line break must be the last character: "bad\n" has size 4
    // and its break at 3.
    if (std::string(c.args).find("--autoplay") == std::string::npos) {
      EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << c.args << ": " << run.err;
    }
  }
}

// 2^64 - 1, one below the seed refused above: the two cases together pin the upper limit.
TEST(LumoraArguments, TheLargestSeedIsTaken) {
  const ProgramRun run = Lumora("--level 1 1 --headless --autoplay --seed 18446744073709551615");
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("won pack 1 map 1"), std::string::npos);
}

// The developers' panel is there with --cheats only; its win ends the level.
TEST(LumoraArguments, TheCheatPanelComesOnlyWithCheats) {
  namespace fs = std::filesystem;
  const fs::path script = fs::path(::testing::TempDir()) / ("lumora_cheats_" + std::to_string(getpid()));
  // The stream is a temporary and closes with the statement, so the script is fully written before
  // the game opens it.
  std::ofstream(script) << "wait 4\ntap cheat\nexpect CheatingPopup 2\ntap win\nexpect WinningPopup 5\nquit\n";
  // The leading space lets the same arguments follow --cheats in one run and stand alone in the
  // other.
  const std::string args = " --level 1 3 --headless --script '" + script.string() + "'";
  const ProgramRun with = Lumora("--cheats" + args);
  EXPECT_EQ(with.code, 0) << with.out << with.err;
  const ProgramRun without = Lumora(args);
  EXPECT_EQ(without.code, 1);
  EXPECT_NE(without.out.find("line 2: no visible, enabled element named cheat"), std::string::npos) << without.out;
  fs::remove(script);
}

}  // namespace
}  // namespace TestSupport
