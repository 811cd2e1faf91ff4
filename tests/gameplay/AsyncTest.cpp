/*
 * Drives a scheduler of delayed calls through its rules on order, ids, groups, repeats,
 * conditions, exceptions and threads. The fixture's clock is a plain number: a step adds to it and
 * makes one pass, which runs the calls due on the calling thread, so the results don't depend on
 * real time. The last two tests use the static entry point instead, one with scheduling switched
 * off and on, the other with an engine's frame loop making the passes.
 */
#include <gtest/gtest.h>

#include "platform/EngineFixture.h"

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "gameplay/Async.h"

namespace Mahjong {
namespace {

struct AsyncTest : ::testing::Test {
  double now = 0;
  // Reads now through this, so time stands still between steps.
  Async async{[this] { return now; }};
  std::vector<std::string> log;
  void Step(double dt) {
    now += dt;
    async.Pass();
  }
  AsyncCallback::Action Note(std::string s) {
    return [this, s] { log.push_back(s); };
  }
};

TEST_F(AsyncTest, ZeroDelayRunsNextPassAndCallsMadeInAPassWaitForTheNext) {
  async.Schedule(
      [this] {
        log.push_back("a");
        async.Schedule(Note("b"), nullptr, 0, {}, false);
      },
      nullptr, 0, {}, false);
  Step(0);
  EXPECT_EQ(log, std::vector<std::string>{"a"});
  Step(0);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  Step(0);
  EXPECT_EQ(async.QueueSize(), 0u);  // each removed one pass after its run
}

TEST_F(AsyncTest, SameIdReplacesTheEarlierCall) {
  async.Schedule(Note("first"), nullptr, 0.1f, "k", false);
  async.Schedule(Note("second"), nullptr, 0.1f, "k", false);
  EXPECT_EQ(async.QueueSize(), 1u);
  Step(0.2);
  EXPECT_EQ(log, std::vector<std::string>{"second"});
}

TEST_F(AsyncTest, RepeatTimingWithAndWithoutSpeedUp) {
  std::vector<double> plain, fast;
  async.Schedule([&] { plain.push_back(now); }, nullptr, 0, {}, false)->Repeat(2, 0.5f);
  async.Schedule([&] { fast.push_back(now); }, nullptr, 0, {}, false)->Repeat(2, 0.5f).AllowSpeedUp(true);
  // Repeat(2) means three runs, the first plus two; twelve steps reach 3.6 s, well past the last
  // of them.
  for (int i = 0; i < 12; ++i) Step(0.3);
  // Due at 0, passes every 0.3 s. Without speed-up the next due time counts from the run
  // (0.3 -> due 0.8 -> 0.9 -> due 1.4 -> 1.5); with it from the due time (0 -> 0.5 -> 1.0).
  ASSERT_EQ(plain.size(), 3u);
  EXPECT_NEAR(plain[1], 0.9, 1e-9);
  EXPECT_NEAR(plain[2], 1.5, 1e-9);
  ASSERT_EQ(fast.size(), 3u);
  EXPECT_NEAR(fast[1], 0.6, 1e-9);
  EXPECT_NEAR(fast[2], 1.2, 1e-9);
  EXPECT_EQ(async.QueueSize(), 0u);
}

TEST_F(AsyncTest, NegativeRepeatNeverRuns) {
  async.Schedule(Note("x"), nullptr, 0, {}, false)->Repeat(-1);
  Step(0.1);
  Step(0.1);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(async.QueueSize(), 0u);
}

TEST_F(AsyncTest, AThrowingCallbackStopsNeitherOthersNorItsRepeats) {
  int throws = 0;
  async.Schedule(Note("other"), nullptr, 0, {}, false);
  async
      .Schedule(
          [&] {
            ++throws;
            throw std::runtime_error("boom");
          },
          nullptr, 0, {}, false)
      ->Repeat(1, 0);
  Step(0);
  Step(0);
  // The first run and its one repeat each throw, one per pass.
  EXPECT_EQ(throws, 2);
  EXPECT_EQ(log, std::vector<std::string>{"other"});
}

TEST_F(AsyncTest, ConditionHoldsTheCallUntilTrue) {
  bool ready = false;
  async.Schedule(
      Note("go"), [&] { return ready; }, 0, {}, false);
  // The zero delay has long passed, but the call stays queued and its condition is asked again on
  // later passes.
  for (int i = 0; i < 5; ++i) Step(0.1);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(async.QueueSize(), 1u);
  ready = true;
  Step(0.1);
  EXPECT_EQ(log, std::vector<std::string>{"go"});
}

TEST_F(AsyncTest, KillByIdAndGroupAndSetId) {
  async.Schedule(Note("a"), nullptr, 0, "a", false)->SetGroup("g");
  async.Schedule(Note("b"), nullptr, 0, {}, false)->SetGroup("g");
  async.Schedule(Note("c"), nullptr, 0, "c", false);
  auto d = async.Schedule(Note("d"), nullptr, 0, {}, false);
  // An id can be given after scheduling, and Find then returns the same call.
  d->SetId("renamed");
  EXPECT_EQ(async.Find("renamed"), d);
  async.KillAllInGroup("g");
  EXPECT_EQ(async.Find("a"), nullptr);
  async.KillId("c");
  async.KillId("");  // warns only
  EXPECT_EQ(async.Find(""), nullptr);
  Step(0);
  EXPECT_EQ(log, std::vector<std::string>{"d"});
}

TEST_F(AsyncTest, AKillInsideACallbackKeepsThePassSound) {
  async.Schedule(Note("early"), nullptr, 0, "early", false);
  async.Schedule(Note("late"), nullptr, 0, {}, false)->Repeat(3, 0);
  // Queued last, yet it removes the first call before its turn: the pass reaches this newer call
  // ahead of the older one. The queue thus shrinks while it is being walked, and "late" must still
  // run exactly once.
  async.Schedule([this] { async.KillId("early"); }, nullptr, 0, {}, false);
  Step(0);
  EXPECT_EQ(log, std::vector<std::string>{"late"});  // "late" ran once, "early" never
}

TEST_F(AsyncTest, StopRemovesAtTheNextPass) {
  auto call = async.Schedule(Note("x"), nullptr, 0, {}, false);
  call->Stop();
  Step(0);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(async.QueueSize(), 0u);
}

TEST_F(AsyncTest, CallsFromOtherThreadsRunOnThePassingThread) {
  const auto mainId = std::this_thread::get_id();
  std::vector<std::thread::id> ran;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 50; ++i)
        async.Schedule([&] { ran.push_back(std::this_thread::get_id()); }, nullptr, 0, {}, false);
    });
  // All 200 calls (4 threads of 50) must be queued before the single pass; ran needs no lock, as
  // only that pass writes to it.
  for (auto& t : threads) t.join();
  Step(0);
  ASSERT_EQ(ran.size(), 200u);
  for (auto id : ran) EXPECT_EQ(id, mainId);
}

TEST(AsyncStatic, NothingIsScheduledWhenNotPlaying) {
  Async::isPlaying = false;
  EXPECT_EQ(Async::Call([] {}, 0), nullptr);
  // The flag is static, so it must be true again before later tests use Call.
  Async::isPlaying = true;
  EXPECT_NE(Async::Call([] {}, 0), nullptr);
  Async::Install(nullptr);
}

}  // namespace
}  // namespace Mahjong

#include "platform/Engine.h"

namespace Mahjong {
namespace {

TEST(AsyncHosted, TheFrameLoopPassesTheSchedulerOnRealTime) {
  auto engine = TestSupport::MakeEngine(Platform::Backend::Null);
  int runs = 0;
  Async::Call([&] { ++runs; }, 0.5f)->Repeat(1, 0.5f);
  // 0.4 s is short of the 0.5 s delay; the total of 0.6 s is past it, and 1.2 s is past the
  // repeat, due by 1.1 s at the latest.
  engine->StepSeconds(0.4f);
  EXPECT_EQ(runs, 0);
  engine->StepSeconds(0.2f);
  EXPECT_EQ(runs, 1);
  engine->StepSeconds(0.6f);
  EXPECT_EQ(runs, 2);
  engine.reset();
  Async::Install(nullptr);
}

}  // namespace
}  // namespace Mahjong
