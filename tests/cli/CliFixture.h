#pragma once
// The lumora-creator end-to-end tests' fixture: a private folder per test (TestSupport's) and a
// runner that gives the tool's exit status, standard output and standard error.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace CliTest {

namespace fs = std::filesystem;

struct Result {
  int status = -1;
  std::string out, err;
  std::vector<std::string> ErrLines() const {
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

inline std::string ReadText(const fs::path& p) { return TestSupport::ReadAll(p); }
inline void WriteText(const fs::path& p, const std::string& text) { TestSupport::WriteAll(p, text); }

inline std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

class CreatorCli : public testing::Test {
 protected:
  // env holds "NAME=value" settings for the tool. With a timeout the tool is ended after that
  // many seconds (status 124), so a tool that waits for ever fails the test instead of hanging it.
  Result Run(const std::vector<std::string>& args, const std::vector<std::string>& env = {}, int timeoutSeconds = 0) {
    std::string command;
    if (timeoutSeconds > 0) command += "timeout " + std::to_string(timeoutSeconds) + " ";
    if (!env.empty()) command += "env ";
    for (const std::string& e : env) command += Quote(e) + " ";
    command += Quote(LUMORA_CREATOR);
    for (const std::string& a : args) command += " " + Quote(a);
    command += " >" + Quote((dir_ / "stdout").string()) + " 2>" + Quote((dir_ / "stderr").string()) + " </dev/null";
    int raw = std::system(command.c_str());
    Result r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = ReadText(dir_ / "stdout");
    r.err = ReadText(dir_ / "stderr");
    return r;
  }

  static std::string Sample(const char* name) {
    return (fs::path(LUMORA_SOURCE_DIR) / "assets/Samples" / (std::string(name) + ".json")).string();
  }

  // Imports a sample into the test folder and returns the map file's path.
  std::string Imported(const char* name) {
    std::string out = (dir_ / (std::string(name) + ".bytes")).string();
    Result r = Run({"import", Sample(name), out});
    EXPECT_EQ(r.status, 0) << r.err;
    return out;
  }

  void ExpectBadInput(const Result& r, const std::string& mention) {
    EXPECT_EQ(r.status, 2);
    std::vector<std::string> lines = r.ErrLines();
    ASSERT_EQ(lines.size(), 1u) << r.err;
    EXPECT_NE(lines[0].find(mention), std::string::npos) << lines[0];
  }

  TestSupport::TempFolder scratch_{"lumora-cli"};
  const fs::path dir_ = scratch_.path();  // the test's own folder, removed after it
};

}  // namespace CliTest
