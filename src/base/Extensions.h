#pragma once
// Small helpers shared by every layer: the list shuffle, stack cloning, map helpers.

#include <map>
#include <utility>

#include "base/Random.h"

namespace Mahjong {

namespace Extensions {

// Fisher-Yates from the end over n places: n-1 draws, the first below n, the last below 2;
// none for n < 2. swap(k, last) exchanges what stands at the two places.
template <typename Swap>
void ShuffleBy(int n, Swap swap) {
  if (n < 2) return;
  // The draws come from a copy of the thread's source, written back at the end: the copy's
  // state stays in registers while the swaps store to memory that might alias it.
  Random& source = Utils::Rand();
  Random rand = source;
  for (int m = n; m > 1; --m) swap(rand.Next(m), m - 1);
  source = rand;
}

// The list shuffle of the first n elements.
template <typename Indexable>
void Shuffle(Indexable&& list, int n) {
  ShuffleBy(n, [&list](int k, int last) {
    using std::swap;
    swap(list[k], list[last]);
  });
}

// A copy of a stack (kept as a vector, top at the back), the top staying on top.
template <typename Stack>
Stack Clone(const Stack& stack) {
  return stack;
}

// The first key in enumeration order, or the empty key for an empty map.
template <typename K, typename V>
K GetOneKey(const std::map<K, V>& map) {
  return map.empty() ? K{} : map.begin()->first;
}

}  // namespace Extensions

// A map from T1 to a map from T2 to T3; reading key1 creates an empty inner map.
template <typename T1, typename T2, typename T3>
class MultiKeyDictionary : public std::map<T1, std::map<T2, T3>> {
 public:
  bool ContainsKey(const T1& key1, const T2& key2) const {
    auto it = this->find(key1);
    return it != this->end() && it->second.count(key2) != 0;
  }
};

}  // namespace Mahjong
