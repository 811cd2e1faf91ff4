#pragma once
// A small map that enumerates its entries in the order they were first added, as the
// progress files store them. Linear look-up: it holds a pack's maps or the game's packs.
// Careful: Add and operator[] may move the entries, so a pointer from Find is good until then.

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace Mahjong {

template <typename Key, typename Value>
class OrderedMap {
 public:
  using Entry = std::pair<Key, Value>;

  Value* Find(const Key& key) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first == key; });
    return it == entries_.end() ? nullptr : &it->second;
  }
  const Value* Find(const Key& key) const { return const_cast<OrderedMap*>(this)->Find(key); }
  bool Contains(const Key& key) const { return Find(key) != nullptr; }
  // Enters the value under a new key and returns true; keeps the old value and returns false
  // when the key is already there.
  bool Add(const Key& key, Value value) {
    if (Contains(key)) return false;
    entries_.emplace_back(key, std::move(value));
    return true;
  }
  // The value under key, entered default-made when missing.
  Value& operator[](const Key& key) {
    if (Value* v = Find(key)) return *v;
    entries_.emplace_back(key, Value{});
    return entries_.back().second;
  }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() { entries_.clear(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  auto begin() { return entries_.begin(); }
  auto end() { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
};

}  // namespace Mahjong
