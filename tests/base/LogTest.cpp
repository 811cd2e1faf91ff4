/*
 * Four threads log through one sink into a vector that has no lock of its own, so the test passes
 * only if the logger makes sink calls one at a time.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "base/Log.h"

namespace Mahjong {
namespace {

TEST(DebugLogSink, LinesFromManyThreadsStayWhole) {
  std::vector<std::string> lines;
  LogSink previous = SetLogSink([&lines](LogLevel level, std::string_view line) {
    lines.emplace_back(std::string(level == LogLevel::Error ? "E " : "D ") + std::string(line));
  });
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < 100; ++i) (t % 2 ? ErrorLog : DebugLog)("line " + std::to_string(t));
    });
  for (auto& thread : threads) thread.join();
  SetLogSink(nullptr);
  DebugLog("silenced");
  SetLogSink(previous);
  // 4 x 100 lines; "silenced" must not add one.
  ASSERT_EQ(lines.size(), 400u);
  for (const auto& line : lines)
    EXPECT_TRUE(line == "D line 0" || line == "E line 1" || line == "D line 2" || line == "E line 3") << line;
}

}  // namespace
}  // namespace Mahjong
