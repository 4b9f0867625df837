#pragma once
// A handle to an object or behaviour that turns null once its target is destroyed.
#include <memory>

namespace engine {

using Lifetime = std::shared_ptr<const bool>;
using LifetimeWatch = std::weak_ptr<const bool>;

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* target) : target_(target) {  // NOLINT: implicit on purpose, like a pointer
    if (target) watch_ = target->GetLifetime();
  }
  template <class U>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return watch_.expired() ? nullptr : target_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }

 private:
  T* target_ = nullptr;
  LifetimeWatch watch_;
};

}  // namespace engine
