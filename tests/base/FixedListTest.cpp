/*
 * Pins down the behaviour of FixedList, the shared random generator, shuffling and the small
 * container helpers. FixedList has a fixed capacity and a count of used slots: bounds are checked
 * against the count, growth against the capacity, and Data() reaches the slots beyond the count.
 * The exact exception texts are part of what is tested. Shuffle tests seed the shared generator
 * first, because they check how many numbers are drawn as well as the resulting order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <vector>

#include "base/Extensions.h"
#include "base/FixedList.h"
#include "base/Random.h"

namespace Mahjong {
namespace {

// Only out_of_range is turned into text. Another exception type escapes and fails the test, and
// the fallback text makes a call that throws nothing show up in the comparison.
std::string MessageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::out_of_range& e) {
    return e.what();
  }
  return "no exception";
}

std::vector<int> Items(const FixedList<int>& list) { return list.ToList(); }

TEST(FixedList, RemoveKeepsOrder) {
  FixedList<int> list(3);
  list.Add(1);
  list.Add(2);
  list.Add(3);
  list.RemoveAt(0);
  EXPECT_EQ(Items(list), (std::vector<int>{2, 3}));
  // Remove takes a value, while RemoveAt takes a position.
  list.Remove(3);
  EXPECT_EQ(Items(list), (std::vector<int>{2}));
  list.Remove(7);  // absent: nothing happens
  EXPECT_EQ(Items(list), (std::vector<int>{2}));
}

// The one-pass removals of two elements must leave exactly what two single removals leave.
TEST(FixedList, PairRemovalsMatchTwoSingleRemovals) {
  auto filled = [](const std::vector<int>& items) {
    FixedList<int> list(8);
    for (int v : items) list.Add(v);
    return list;
  };
  // The 1 stands at places 1 and 3, which makes the pairs {1, 7} and {1, 1} below the cases with a
  // repeat.
  const std::vector<int> items{5, 1, 7, 1, 3, 9};
  // Remove(a, b) = Remove(a) then Remove(b): either order, neighbours, ends, a repeat, an
  // absent value, the same value twice.
  const std::vector<std::pair<int, int>> values{{7, 3}, {3, 7}, {5, 9}, {9, 5}, {1, 7}, {1, 1},
                                                {4, 9}, {9, 4}, {4, 8}, {7, 7}, {3, 9}};
  for (auto [a, b] : values) {
    FixedList<int> once = filled(items);
    FixedList<int> twice = filled(items);
    once.Remove(a, b);
    twice.Remove(a);
    twice.Remove(b);
    EXPECT_EQ(Items(once), Items(twice)) << a << ", " << b;
  }
  // RemoveAt(i, j) = RemoveAt of the later place, then of the earlier one.
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 6; ++j) {
      if (i == j) continue;
      FixedList<int> once = filled(items);
      FixedList<int> twice = filled(items);
      once.RemoveAt(i, j);
      // The later place goes first because removing the earlier one shifts everything after it.
      // For places 1 and 4, removing 1 first would move the 3 from place 4 to place 3.
      twice.RemoveAt(std::max(i, j));
      twice.RemoveAt(std::min(i, j));
      EXPECT_EQ(Items(once), Items(twice)) << i << ", " << j;
    }
  }
  FixedList<int> list = filled(items);
  EXPECT_EQ(MessageOf([&] { list.RemoveAt(2, 2); }), "Out of bound: 2");
  // Place 6 is rejected although the capacity is 8, since only 6 elements are in use.
  EXPECT_EQ(MessageOf([&] { list.RemoveAt(1, 6); }), "Out of bound: 6");
  EXPECT_EQ(Items(list), items);  // failures change nothing
}

TEST(FixedList, ResizeKeepsTheSlotsAndChecksTheCapacity) {
  FixedList<int> list(4);
  list.Add(1);
  list.Add(2);
  list.Resize(0);
  EXPECT_EQ(list.Count(), 0);
  // Writes a slot while the count is 0. The Resize that follows only moves the count, so the value
  // becomes element 0.
  list.Data()[0] = 7;
  list.Resize(3);
  EXPECT_EQ(list[0], 7);
  EXPECT_EQ(list[1], 2);  // written before, untouched by Resize
  EXPECT_EQ(MessageOf([&] { list.Resize(5); }), "Out of bound: 5");
  EXPECT_EQ(MessageOf([&] { list.Resize(-1); }), "Out of bound: -1");
  EXPECT_EQ(list.Count(), 3);
}

TEST(FixedList, OutOfBoundMessages) {
  FixedList<int> list(4);
  list.Add(10);
  list.Add(20);
  EXPECT_EQ(MessageOf([&] { (void)list[2]; }), "Out of bound");
  EXPECT_EQ(MessageOf([&] { (void)list[-1]; }), "Out of bound");
  // Set names the bad index in its message, while operator[] gives the bare text.
  EXPECT_EQ(MessageOf([&] { list.Set(2, 5); }), "Out of bound: 2");
  EXPECT_EQ(MessageOf([&] { list.RemoveAt(2); }), "Out of bound: 2");
  EXPECT_EQ(Items(list), (std::vector<int>{10, 20}));  // failures change nothing
  list.Set(1, 21);
  EXPECT_EQ(list[1], 21);
}

TEST(FixedList, AddOnFullListThrowsAndKeepsList) {
  FixedList<int> list(1);
  list.Add(1);
  EXPECT_THROW(list.Add(2), std::out_of_range);
  EXPECT_EQ(list.Count(), 1);
}

TEST(FixedList, ClearEmptiesOnlyTheUsedSlots) {
  FixedList<int*> list(1728);
  int values[6];
  for (int i = 0; i < 6; ++i) list.Add(&values[i]);
  list.RemoveAt(5);  // slot 5 keeps its stale copy: vacated slots are not cleared
  // The count is 5 at this point, so Clear resets slots 0 to 4 and does not reach slot 5.
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(list.Data()[i], nullptr);
  EXPECT_EQ(list.Data()[5], &values[5]);
}

TEST(FixedList, CopyEmptiesSlotsPastTheSource) {
  FixedList<int> source(2);
  source.Add(7);
  source.Add(8);
  FixedList<int> target(4);
  for (int v : {1, 2, 3, 4}) target.Add(v);
  target.Copy(source);
  EXPECT_EQ(Items(target), (std::vector<int>{7, 8}));
  // Unlike RemoveAt, Copy resets the slots it leaves unused, so the old 3 and 4 are gone.
  EXPECT_EQ(target.Data()[2], 0);
  EXPECT_EQ(target.Data()[3], 0);
  FixedList<int> small(1);
  // Two elements do not fit a capacity of 1, and the target must stay empty rather than be partly
  // filled.
  EXPECT_THROW(small.Copy(source), std::out_of_range);
  EXPECT_EQ(small.Count(), 0);
}

TEST(Shuffle, DrawsCountMinusOneNumbers) {
  Utils::Rand().Seed(5);
  FixedList<int> one(4);
  one.Add(9);
  one.Shuffle();
  EXPECT_EQ(Utils::Rand().Draws(), 0u);
  EXPECT_EQ(Items(one), (std::vector<int>{9}));

  // With two elements one number below 2 is drawn; 0 swaps them.
  for (uint64_t seed = 0; seed < 8; ++seed) {
    Utils::Rand().Seed(seed);
    // A copy of the generator yields the same next number without advancing the shared one, so the
    // draw count checked below belongs to Shuffle alone.
    Random predict = Utils::Rand();
    const bool swaps = predict.Next(2) == 0;
    FixedList<int> two(2);
    two.Add(1);
    two.Add(2);
    two.Shuffle();
    EXPECT_EQ(Utils::Rand().Draws(), 1u);
    EXPECT_EQ(Items(two), swaps ? (std::vector<int>{2, 1}) : (std::vector<int>{1, 2}));
  }

  Utils::Rand().Seed(11);
  std::vector<int> many{0, 1, 2, 3, 4, 5, 6, 7};
  Extensions::Shuffle(many, 8);
  EXPECT_EQ(Utils::Rand().Draws(), 7u);
  // Sorting shows that the shuffle only reordered the elements: none was lost or doubled.
  std::vector<int> sorted = many;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(Random, SeededSequencesRepeat) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const int x = a.Next(1000);
    EXPECT_EQ(x, b.Next(1000));
    differs = differs || x != c.Next(1000);
  }
  EXPECT_TRUE(differs);
  EXPECT_NE(Random().Next(1 << 30), Random().Next(1 << 30));  // clock, thread and counter seeds differ
}

TEST(Random, NextStaysInRangeAndIsEven) {
  Random r(7);
  EXPECT_EQ(r.Next(0), 0);
  EXPECT_EQ(r.Next(1), 0);
  EXPECT_EQ(r.Next(-5), 0);
  // A bound of 1 or less leaves 0 as the only answer, and none of these calls uses up a number.
  // This keeps seeded sequences in step whether or not such calls occur.
  EXPECT_EQ(r.Draws(), 0u);
  EXPECT_EQ(r.Next(3, 3), 3);
  // 60000 draws over 6 buckets: each near 10000 (4 sigma is about 370).
  int buckets[6] = {};
  for (int i = 0; i < 60000; ++i) {
    const int v = r.Next(6);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 6);
    ++buckets[v];
  }
  // The seed is fixed, so the counts are the same on each run and the test cannot fail by chance.
  for (int count : buckets) EXPECT_NEAR(count, 10000, 400);
  for (int i = 0; i < 1000; ++i) {
    const float f = r.NextFloat();
    ASSERT_GE(f, 0.0f);
    ASSERT_LT(f, 1.0f);
  }
  Random big(3);
  // The largest possible int bound checks that the scaling neither overflows nor returns the bound
  // itself.
  for (int i = 0; i < 1000; ++i) ASSERT_LT(big.Next(INT32_MAX), INT32_MAX);
}

TEST(Extensions, CloneKeepsTheTopOnTop) {
  std::vector<int> stack{1, 2, 3};  // 3 on top
  std::vector<int> copy = Extensions::Clone(stack);
  // Popping the original after cloning shows that the copy has its own elements: it still yields
  // the 3.
  stack.pop_back();
  std::vector<int> popped;
  while (!copy.empty()) {
    popped.push_back(copy.back());
    copy.pop_back();
  }
  EXPECT_EQ(popped, (std::vector<int>{3, 2, 1}));
}

TEST(Extensions, GetOneKeyAndMultiKeyDictionary) {
  EXPECT_EQ(Extensions::GetOneKey(std::map<int, int>{}), 0);
  // A std::map is sorted by key, so 2 comes first although 5 is listed before it. An empty map
  // gives 0.
  EXPECT_EQ(Extensions::GetOneKey(std::map<int, int>{{5, 1}, {2, 1}}), 2);

  MultiKeyDictionary<int, int, int> map;
  EXPECT_FALSE(map.ContainsKey(1, 2));
  EXPECT_TRUE(map.empty());
  // Indexing inserts an empty inner map, so key 1 now counts as present. ContainsKey inserted
  // nothing, as the empty() check before this shows.
  EXPECT_TRUE(map[1].empty());
  EXPECT_EQ(map.count(1), 1u);
  map[1][2] = 3;
  EXPECT_TRUE(map.ContainsKey(1, 2));
  EXPECT_FALSE(map.ContainsKey(1, 3));
}

}  // namespace
}  // namespace Mahjong
