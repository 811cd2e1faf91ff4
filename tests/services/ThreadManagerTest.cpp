/*
 * Tests the queue that hands work to the main thread, where Update() runs one waiting action and
 * answers whether there was one. The first two tests use a manager of their own, so nothing else
 * can feed it, and the last goes through the shared instance.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "services/ThreadManager.h"

namespace {

using General::ThreadManager;

TEST(ThreadManager, ActionsAddedInOneFrameRunOnePerFrameInOrder) {
  ThreadManager manager;
  std::vector<int> ran;
  for (int i = 1; i <= 3; ++i) manager.Add([&ran, i] { ran.push_back(i); });
  for (int frame = 1; frame <= 3; ++frame) {
    EXPECT_TRUE(manager.Update());
    EXPECT_EQ(ran.size(), std::size_t(frame));
  }
  EXPECT_FALSE(manager.Update());
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST(ThreadManager, ActionsFromManyThreadsAllRunOnTheMainThreadInEachThreadsOrder) {
  ThreadManager manager;
  constexpr int Threads = 4;
  constexpr int PerThread = 500;
  std::vector<std::vector<int>> seen(Threads);
  const auto mainThread = std::this_thread::get_id();
  std::atomic<int> offThread{0};
  std::vector<std::thread> producers;
  for (int t = 0; t < Threads; ++t)
    producers.emplace_back([&, t] {
      for (int i = 0; i < PerThread; ++i)
        manager.Add([&, t, i] {
          if (std::this_thread::get_id() != mainThread) ++offThread;
          // Needs no lock, because the main thread is the one that runs these actions. The counter
          // above is atomic in case that rule breaks.
          seen[std::size_t(t)].push_back(i);
        });
    });
  int ran = 0;
  // Runs while the producers are still adding, so an empty queue just means another try.
  while (ran < Threads * PerThread)
    if (manager.Update()) ++ran;
  for (auto& p : producers) p.join();
  EXPECT_FALSE(manager.Update());
  EXPECT_EQ(offThread.load(), 0);
  for (const auto& list : seen) {
    ASSERT_EQ(list.size(), std::size_t(PerThread));
    for (int i = 0; i < PerThread; ++i) EXPECT_EQ(list[std::size_t(i)], i);
  }
}

TEST(ThreadManager, TheStaticEntryFeedsTheOneInstance) {
  bool ran = false;
  ThreadManager::AddActions([&ran] { ran = true; });
  EXPECT_FALSE(ran);
  EXPECT_TRUE(ThreadManager::Instance().Update());
  EXPECT_TRUE(ran);
}

}  // namespace
