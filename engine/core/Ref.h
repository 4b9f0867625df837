#pragma once
// A handle to an object or behaviour that turns null once its target is destroyed.
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>

namespace engine {

class Behaviour;
class Object;

using Lifetime = std::shared_ptr<const bool>;
using LifetimeWatch = std::weak_ptr<const bool>;

// What Instantiate made of each object and component of the template.
struct CopyMap {
  std::unordered_map<const Object*, Object*> objects;
  std::unordered_map<const Behaviour*, Behaviour*> behaviours;
};

namespace detail {
// While Instantiate copies a tree, every Ref made by copying is noted, so that once the whole
// copy exists a Ref into the template's own tree can be pointed at the copy's counterpart.
class RefCopies {
 public:
  RefCopies() : outer_(current) { current = this; }
  ~RefCopies() { current = outer_; }
  RefCopies(const RefCopies&) = delete;
  RefCopies& operator=(const RefCopies&) = delete;

  static RefCopies* Current() { return current; }
  void Note(const void* ref, std::function<void(const CopyMap&)> relink) {
    pending_[ref] = std::move(relink);
  }
  void Forget(const void* ref) { pending_.erase(ref); }
  void Relink(const CopyMap& map) {
    current = outer_;  // relinking copies no more Refs into this scope
    for (auto& [ref, relink] : pending_) relink(map);
    pending_.clear();
  }

 private:
  static inline thread_local RefCopies* current = nullptr;
  RefCopies* outer_;
  std::unordered_map<const void*, std::function<void(const CopyMap&)>> pending_;
};
}  // namespace detail

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* target) : target_(target) {  // NOLINT: implicit on purpose, like a pointer
    if (!target) return;
    watch_ = target->GetLifetime();
    relink_ = &RelinkTo;  // made here, where T is a complete type
  }
  template <class U>
  Ref(const Ref<U>& other) : Ref(other.get()) {}
  Ref(const Ref& other) : target_(other.target_), watch_(other.watch_), relink_(other.relink_) {
    if (auto* copies = detail::RefCopies::Current(); copies && relink_)
      copies->Note(this, [this](const CopyMap& map) { relink_(*this, map); });
  }
  Ref& operator=(const Ref&) = default;
  ~Ref() {
    if (auto* copies = detail::RefCopies::Current()) copies->Forget(this);
  }

  T* get() const { return watch_.expired() ? nullptr : target_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }

 private:
  // Points the Ref at the copy of its target when the target was copied with the tree.
  static void RelinkTo(Ref& ref, const CopyMap& map) {
    T* target = ref.get();
    if (!target) return;
    if constexpr (std::is_same_v<std::remove_cv_t<T>, Object>) {
      if (auto it = map.objects.find(target); it != map.objects.end()) ref = Ref(it->second);
    } else if constexpr (std::is_base_of_v<Behaviour, T>) {
      auto it = map.behaviours.find(static_cast<const Behaviour*>(target));
      if (it != map.behaviours.end()) ref = Ref(dynamic_cast<T*>(it->second));
    }
  }

  T* target_ = nullptr;
  LifetimeWatch watch_;
  void (*relink_)(Ref&, const CopyMap&) = nullptr;
};

}  // namespace engine
