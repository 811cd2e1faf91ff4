#pragma once
// A list of fixed capacity: storage allocated once, a count of the elements in use.
// Nothing is allocated after construction except by ToList/ToArray, so the board, the
// automatic player and the dealer can play thousands of trial games without touching the heap.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Mahjong {

namespace Detail {
// Kept out of line so the checked accessors stay small enough to inline in hot loops.
[[noreturn, gnu::cold, gnu::noinline]] inline void ThrowOutOfBound() { throw std::out_of_range("Out of bound"); }
[[noreturn, gnu::cold, gnu::noinline]] inline void ThrowOutOfBound(int i) {
  throw std::out_of_range("Out of bound: " + std::to_string(i));
}
}  // namespace Detail

template <typename T>
class FixedList {
 public:
  // A negative capacity counts as 0.
  explicit FixedList(int maxLength)
      : array_(std::make_unique<T[]>(maxLength > 0 ? maxLength : 0)), maxLength_(maxLength > 0 ? maxLength : 0) {}
  FixedList(const FixedList&) = delete;
  FixedList& operator=(const FixedList&) = delete;
  // A moved-from list is empty with capacity 0.
  FixedList(FixedList&& other) noexcept
      : array_(std::move(other.array_)),
        maxLength_(std::exchange(other.maxLength_, 0)),
        count_(std::exchange(other.count_, 0)) {}
  FixedList& operator=(FixedList&& other) noexcept {
    array_ = std::move(other.array_);
    maxLength_ = std::exchange(other.maxLength_, 0);
    count_ = std::exchange(other.count_, 0);
    return *this;
  }

  int MaxLength() const { return maxLength_; }
  int Count() const { return count_; }

  // Reading at or above Count (or below 0) throws "Out of bound".
  const T& operator[](int i) const {
    if (static_cast<unsigned>(i) >= static_cast<unsigned>(count_)) Detail::ThrowOutOfBound();
    return array_[i];
  }
  // Writing at or above Count (or below 0) throws "Out of bound: " and the index.
  void Set(int i, const T& value) {
    if (static_cast<unsigned>(i) >= static_cast<unsigned>(count_)) Detail::ThrowOutOfBound(i);
    array_[i] = value;
  }
  // Unchecked element access for hot loops that already hold i < Count().
  T* Data() { return array_.get(); }
  const T* Data() const { return array_.get(); }
  T* begin() { return array_.get(); }
  T* end() { return array_.get() + count_; }
  const T* begin() const { return array_.get(); }
  const T* end() const { return array_.get() + count_; }

  // Stores the empty value at slot i; checks i against the capacity only; Count is unchanged.
  void ClearAt(int i) {
    if (i < 0 || i >= maxLength_) Detail::ThrowOutOfBound(i);
    array_[i] = T{};
  }
  // Removes slot index keeping order; the vacated last slot is not cleared.
  // An index outside 0 .. Count-1 throws "Out of bound: " and the index, changing nothing.
  void RemoveAt(int index) {
    if (static_cast<unsigned>(index) >= static_cast<unsigned>(count_)) Detail::ThrowOutOfBound(index);
    for (int i = index; i < count_ - 1; ++i) array_[i] = array_[i + 1];
    --count_;
  }
  // Removes the elements at two different places i and j (both counted before the removal),
  // keeping order: RemoveAt of the later place, then of the earlier one, in one move each.
  void RemoveAt(int i, int j) {
    if (i > j) std::swap(i, j);
    if (i < 0 || j >= count_ || i == j) Detail::ThrowOutOfBound(j);
    std::move(array_.get() + i + 1, array_.get() + j, array_.get() + i);
    std::move(array_.get() + j + 1, array_.get() + count_, array_.get() + j - 1);
    count_ -= 2;
  }
  // Removes the first element equal to element; does nothing when it is absent.
  void Remove(const T& element) {
    for (int i = 0; i < count_; ++i) {
      if (array_[i] == element) {
        RemoveAt(i);
        return;
      }
    }
  }
  // Remove(a) followed by Remove(b), in one pass: the elements between and after them move
  // down once each.
  void Remove(const T& a, const T& b) {
    int r = 0;
    while (r < count_ && !(array_[r] == a) && !(array_[r] == b)) ++r;
    int w = r;
    bool needA = true;
    bool needB = true;
    for (; r < count_; ++r) {
      if (needA && array_[r] == a) {
        needA = false;
      } else if (needB && array_[r] == b) {
        needB = false;
      } else {
        array_[w++] = std::move(array_[r]);
        continue;
      }
      if (!needA && !needB) {
        ++r;
        break;
      }
    }
    for (; r < count_; ++r) array_[w++] = std::move(array_[r]);
    count_ = w;
  }
  // Adding to a full list throws and leaves the list unchanged.
  void Add(const T& element) {
    if (count_ >= maxLength_) Detail::ThrowOutOfBound(count_);
    array_[count_++] = element;
  }
  void Clear() {
    for (int i = 0; i < count_; ++i) array_[i] = T{};
    count_ = 0;
  }
  // Count = count without touching any slot: for a scratch list written through Data().
  // A count outside 0 .. MaxLength throws "Out of bound: " and the count.
  void Resize(int count) {
    if (count < 0 || count > maxLength_) Detail::ThrowOutOfBound(count);
    count_ = count;
  }
  // Shuffles the first Count elements with the list shuffle of Extensions (thread-local Rand).
  void Shuffle();
  std::vector<T> ToList() const { return std::vector<T>(begin(), end()); }
  std::vector<T> ToArray() const { return ToList(); }
  // Every slot of this list takes other's element i, or the empty value past other's Count.
  // A source longer than this list's capacity throws and changes nothing.
  void Copy(const FixedList& other) {
    if (other.count_ > maxLength_) Detail::ThrowOutOfBound(other.count_);
    for (int i = 0; i < maxLength_; ++i) array_[i] = i < other.count_ ? other.array_[i] : T{};
    count_ = other.count_;
  }

 private:
  std::unique_ptr<T[]> array_;
  int maxLength_ = 0;
  int count_ = 0;
};

}  // namespace Mahjong

#include "base/Extensions.h"

template <typename T>
void Mahjong::FixedList<T>::Shuffle() {
  Extensions::Shuffle(array_.get(), count_);
}
