/*
 * Checks the life of a BackgroundJob: Start takes a name, a step count, the work and a thread
 * count, and Poll or Wait gives back the outcome. The first test holds the work at a gate to look
 * at a running job; the second lets the work throw and then starts the same job again.
 */
#include "creator/BackgroundJob.h"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <thread>

#include "creator/Workers.h"

using namespace Mahjong;

namespace {

std::optional<BackgroundJob::Outcome> WaitForOutcome(BackgroundJob& job) {
  for (;;) {
    if (auto outcome = job.Poll()) return outcome;
    std::this_thread::yield();
  }
}

TEST(BackgroundJob, RunsOffTheCallingThreadAndReportsOnce) {
  BackgroundJob job;
  std::promise<void> go;
  // The work waits on this future until go.set_value(), so the checks in between see a job that
  // cannot have finished: busy, no outcome, a second Start refused, progress still at 0/4.
  auto started = go.get_future().share();
  std::thread::id ranOn;
  ASSERT_TRUE(job.Start(
      "Test", 4,
      [&](Workers& workers, BackgroundJob::Context& ctx) {
        started.wait();  // the caller goes on meanwhile
        ranOn = std::this_thread::get_id();
        ctx.Advance(4);
        return std::to_string(workers.Count());
      },
      2));
  EXPECT_TRUE(job.Busy());
  EXPECT_FALSE(job.Poll());
  EXPECT_FALSE(job.Start("Other", 1, [](Workers&, BackgroundJob::Context&) { return std::string(); }));
  EXPECT_NE(job.ProgressLine().find("0/4"), std::string::npos) << job.ProgressLine();
  go.set_value();
  auto outcome = WaitForOutcome(job);
  ASSERT_TRUE(outcome);
  EXPECT_TRUE(outcome->ok);
  EXPECT_EQ(outcome->name, "Test");
  EXPECT_EQ(outcome->text, "2");
  EXPECT_NE(ranOn, std::this_thread::get_id());
  EXPECT_FALSE(job.Busy());
  EXPECT_FALSE(job.Poll());
}

TEST(BackgroundJob, AnErrorIsTheOutcomeAndTheJobCanRunAgain) {
  BackgroundJob job;
  ASSERT_TRUE(job.Start(
      "Export", 1,
      [](Workers&, BackgroundJob::Context&) -> std::string { throw std::runtime_error("dir/map.bytes: not a map"); },
      1));
  auto outcome = job.Wait();
  ASSERT_TRUE(outcome);
  EXPECT_FALSE(outcome->ok);
  EXPECT_EQ(outcome->text, "dir/map.bytes: not a map");
  EXPECT_TRUE(job.Start(
      "Again", 1,
      [](Workers&, BackgroundJob::Context& ctx) {
        return ctx.StopRequested() ? std::string("stopped") : std::string("ran");
      },
      1));
  EXPECT_EQ(job.Wait()->text, "ran");
}

}  // namespace
