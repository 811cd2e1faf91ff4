#include <gtest/gtest.h>

#include <vector>

#include "platform/Event.h"

using Platform::Event;

TEST(EventTest, RaiseCallsListenersInJoinOrderAndNothingWithoutListeners) {
  Event<int> e;
  e.Raise(1);  // nobody listens: nothing happens
  std::vector<int> got;
  const auto a = e.Join([&](int v) { got.push_back(v); });
  e.Join([&](int v) { got.push_back(v * 10); });
  e.Raise(2);
  EXPECT_EQ(got, (std::vector<int>{2, 20}));
  e.Leave(a);
  e.Leave(12345);  // unknown ids are ignored
  e.Raise(3);
  EXPECT_EQ(got, (std::vector<int>{2, 20, 30}));
  EXPECT_EQ(e.Count(), 1);
}

TEST(EventTest, ListenersMayJoinAndLeaveWhileItIsRaised) {
  Event<> e;
  int first = 0, second = 0, late = 0;
  Event<>::Id firstId = 0, secondId = 0;
  firstId = e.Join([&] {
    ++first;
    e.Leave(firstId);   // leaves itself
    e.Leave(secondId);  // and the next one, which must not run
    e.Join([&] { ++late; });
  });
  secondId = e.Join([&] { ++second; });
  e.Raise();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(late, 0);  // joined during the raise: first called by the next one
  e.Raise();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(late, 1);
  EXPECT_EQ(e.Count(), 1);
}
