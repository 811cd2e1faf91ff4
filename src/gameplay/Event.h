#pragma once
// A multicast callback list: listeners join and leave; raising it with no listener does nothing.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Mahjong {

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Id = std::uint32_t;

  // Returns the id that Remove takes.
  Id Add(Handler handler) {
    listeners_.push_back({++lastId_, std::move(handler)});
    return lastId_;
  }
  void Remove(Id id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
  }
  void Clear() { listeners_.clear(); }
  bool Empty() const { return listeners_.empty(); }

  // Listeners may join or leave while it runs: it calls the ones present when it started.
  void Invoke(Args... args) const {
    if (listeners_.empty()) return;
    const auto snapshot = listeners_;
    for (const auto& l : snapshot) l.handler(args...);
  }

 private:
  struct Listener {
    Id id;
    Handler handler;
  };
  std::vector<Listener> listeners_;
  Id lastId_ = 0;
};

}  // namespace Mahjong
