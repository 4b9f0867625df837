#pragma once
// Widget events. A listener added with an owner does nothing once that owner is destroyed.
#include <functional>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

template <class... Args>
class Event {
 public:
  using Function = std::function<void(Args...)>;

  Event() = default;
  // A copy has no listeners: a handler belongs to the widget it was added to, so the copy of a
  // button that Instantiate makes does nothing until its maker adds a handler of its own.
  Event(const Event&) {}
  Event& operator=(const Event&) = delete;

  void AddListener(Function fn) { listeners_.push_back({std::move(fn), {}, false}); }
  template <class Owner>
  void AddListener(const Owner* owner, Function fn) {
    listeners_.push_back({std::move(fn), owner->GetLifetime(), true});
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t ListenerCount() const { return listeners_.size(); }

  void Invoke(Args... args) const {
    auto snapshot = listeners_;  // a listener may add or remove listeners
    for (auto& listener : snapshot) {
      if (listener.owned && listener.owner.expired()) continue;
      listener.fn(args...);
    }
  }

 private:
  struct Listener {
    Function fn;
    LifetimeWatch owner;
    bool owned;
  };
  std::vector<Listener> listeners_;
};

}  // namespace engine
