#pragma once
// A multicast callback list: listeners join and leave; raising it with no listener does nothing.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Platform {

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Id = std::uint32_t;

  // Returns the id that Leave takes (never 0). A listener joined while the event is being
  // raised is first called by the next Raise.
  Id Join(Handler handler) {
    const Id id = ++lastId_;
    (raising_ ? pending_ : listeners_).push_back({id, std::move(handler)});
    return id;
  }
  // Safe inside a handler, also for the running handler itself; an unknown id does nothing.
  void Leave(Id id) {
    for (auto* list : {&listeners_, &pending_})
      for (auto& l : *list)
        if (l.id == id) l.id = 0;
    if (!raising_) Compact();
  }
  void Clear() {
    for (auto* list : {&listeners_, &pending_})
      for (auto& l : *list) l.id = 0;
    if (!raising_) Compact();
  }
  bool Empty() const { return Count() == 0; }
  int Count() const {
    int n = 0;
    for (const auto* list : {&listeners_, &pending_})
      for (const auto& l : *list) n += l.id != 0;
    return n;
  }

  // Calls the listeners in the order they joined. Careful: the Event itself must outlive the call.
  void Raise(Args... args) {
    ++raising_;
    const std::size_t n = listeners_.size();
    for (std::size_t i = 0; i < n; ++i)
      if (listeners_[i].id != 0) listeners_[i].handler(args...);
    if (--raising_ == 0) {
      for (auto& l : pending_) listeners_.push_back(std::move(l));
      pending_.clear();
      Compact();
    }
  }

 private:
  struct Listener {
    Id id;
    Handler handler;
  };
  void Compact() {
    std::erase_if(listeners_, [](const Listener& l) { return l.id == 0; });
    std::erase_if(pending_, [](const Listener& l) { return l.id == 0; });
  }
  std::vector<Listener> listeners_, pending_;
  Id lastId_ = 0;
  int raising_ = 0;
};

}  // namespace Platform
