#pragma once
// A first-in-first-out queue safe for concurrent pushing and popping from any threads.

#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace General {

template <typename T>
class ConcurrentQueue {
 public:
  void Push(T value) {
    std::lock_guard lock(mutex_);
    items_.push_back(std::move(value));
  }
  // The oldest item, or none when the queue is empty.
  std::optional<T> TryPop() {
    std::lock_guard lock(mutex_);
    if (items_.empty()) return std::nullopt;
    std::optional<T> front(std::move(items_.front()));
    items_.pop_front();
    return front;
  }
  std::size_t Size() const {
    std::lock_guard lock(mutex_);
    return items_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::deque<T> items_;
};

}  // namespace General
