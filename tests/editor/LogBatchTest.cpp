/*
 * Checks that debug and warning lines wait inside a batch until a flush, an error or the batch's
 * end writes them to stderr, in the order logged. Stderr is diverted to a temporary file whose
 * text is compared after each step, and a recording sink set beforehand gets only the line logged
 * once the batch is gone.
 */
#include "LogBatch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace Mahjong;

namespace {

// stderr into a temporary file while it lives.
struct CapturedStderr {
  FILE* file = std::tmpfile();
  int saved = -1;
  CapturedStderr() {
    std::fflush(stderr);
    saved = ::dup(2);
    ::dup2(::fileno(file), 2);
  }
  ~CapturedStderr() {
    Restore();
    std::fclose(file);
  }
  void Restore() {
    // A second call, as from the destructor, finds -1 and does nothing.
    if (saved < 0) return;
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    saved = -1;
  }
  std::string Text() {
    std::fflush(stderr);
    std::string text;
    std::rewind(file);
    // The redirected descriptor shares this file's offset, so reading to the end lets later writes
    // append.
    for (int c; (c = std::fgetc(file)) != EOF;) text.push_back(static_cast<char>(c));
    return text;
  }
};

}  // namespace

TEST(LogBatch, HoldsLinesUntilFlushErrorsGoAtOnceInOrderAndThePreviousSinkComesBack) {
  std::vector<std::string> before;
  LogSink previous = SetLogSink([&before](LogLevel, std::string_view line) { before.emplace_back(line); });
  {
    CapturedStderr err;
    {
      LogBatch batch;
      DebugLog("tile 1");
      WarningLog("tile 2");
      EXPECT_EQ(err.Text(), "");
      ErrorLog("bad file");
      EXPECT_EQ(err.Text(), "tile 1\ntile 2\nbad file\n");
      DebugLog("tile 3");
      EXPECT_EQ(err.Text(), "tile 1\ntile 2\nbad file\n");
      batch.Flush();
      EXPECT_EQ(err.Text(), "tile 1\ntile 2\nbad file\ntile 3\n");
      DebugLog("last");
    }
    EXPECT_EQ(err.Text(), "tile 1\ntile 2\nbad file\ntile 3\nlast\n");  // written when the batch goes
    DebugLog("after");
    EXPECT_EQ(err.Text(), "tile 1\ntile 2\nbad file\ntile 3\nlast\n");
  }
  SetLogSink(std::move(previous));
  EXPECT_EQ(before, std::vector<std::string>{"after"});
}
