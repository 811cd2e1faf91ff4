#pragma once
// Weak handles: anything a tween, a routine or a callback may outlive derives from Tracked and is
// reached through Weak<T>, which answers null once the object is gone.

#include <cassert>
#include <memory>

namespace Platform {

class Tracked {
 public:
  Tracked() = default;
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked() = default;

  // Every Weak to this object answers null from now on (called just before destruction).
  void ExpireHandles() { life_.reset(); }
  std::weak_ptr<const int> Life() const { return life_; }
  bool Expired() const { return !life_; }

 private:
  std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
};

template <typename T>
class Weak {
 public:
  Weak() = default;
  Weak(T* object) : ptr_(object), life_(object ? object->Life() : std::weak_ptr<const int>{}) {}
  Weak(T& object) : Weak(&object) {}
  template <typename U>
  Weak(const Weak<U>& other) : ptr_(other.Get()), life_(ptr_ ? ptr_->Life() : std::weak_ptr<const int>{}) {}

  // Null once the object is destroyed (or was never set).
  T* Get() const { return life_.expired() ? nullptr : ptr_; }
  explicit operator bool() const { return Get() != nullptr; }
  // Careful: asserts the object is alive; test with Get() or bool first where it may be gone.
  T* operator->() const {
    T* p = Get();
    assert(p && "Weak handle used after its object was destroyed");
    return p;
  }
  T& operator*() const { return *operator->(); }
  void Reset() { *this = Weak(); }
  // True when both name the same object (or both are empty or dead).
  bool operator==(const Weak& o) const { return Get() == o.Get(); }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<const int> life_;
};

}  // namespace Platform
