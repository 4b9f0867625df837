#pragma once
// The component base. Life cycle, in the order the App calls it:
//   Awake      once, when the object is first active (at creation, or after the scene or
//              Instantiate that made it is complete)
//   OnEnable   whenever it becomes active and enabled
//   Start      once, before its first Update
//   Update     every frame while active and enabled
//   Animate    every frame after tasks and timers (animation)
//   LateUpdate every frame after animation
//   OnDisable  when it stops being active and enabled (its tasks stop then)
//   OnDestroy  when its object is destroyed (after a deferred Destroy or a scene change)
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Task.h"

namespace engine {

class App;
class Object;

class Behaviour {
 public:
  Behaviour() = default;
  // Copies keep settings only; runtime state (owner, tasks, timers) starts fresh.
  Behaviour(const Behaviour& other) : enabled_(other.enabled_) {}
  Behaviour& operator=(const Behaviour&) = delete;
  virtual ~Behaviour();

  Object& object() const { return *object_; }
  App& app() const;
  const Lifetime& GetLifetime() const { return lifetime_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  // The same where the object is known to be active in the hierarchy (a walk down the tree
  // that stops at inactive objects), without looking up the tree again.
  bool IsEnabledOnActiveObject() const { return object_ && enabled_ && !destroyed_; }

  // Instantiate copies a behaviour through Clone; derive from Cloneable<T> to be copyable.
  virtual std::unique_ptr<Behaviour> Clone() const { return nullptr; }

  // Tasks. StartTask runs the task now up to its first wait. Refused (logged) when the
  // object is not active, as a task could never be resumed there.
  void StartTask(Task<> task);
  void StopAllTasks();
  size_t RunningTaskCount() const;

  // Timed calls in game time, by name.
  void Invoke(std::string name, std::function<void()> fn, double delay);
  void InvokeRepeating(std::string name, std::function<void()> fn, double first, double every);
  void CancelInvoke();
  void CancelInvoke(std::string_view name);
  bool IsInvoking(std::string_view name) const;
  bool IsInvoking() const;

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // A behaviour that does not override one of these steps is left out of that step's walk
  // from its first call on (the empty step notes itself), so idle frames stay cheap.
  virtual void Update() { emptySteps_ |= kUpdateStep; }
  // The animation step, between Update and LateUpdate.
  virtual void Animate() { emptySteps_ |= kAnimateStep; }
  virtual void LateUpdate() { emptySteps_ |= kLateUpdateStep; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class Object;
  friend class App;
  friend class Scheduler;

  void Wake();
  // Why a behaviour stops being live: disabled itself (its tasks go on, as a disabled
  // component's coroutines do), or its object went inactive or away (its tasks stop).
  enum class SleepCause { Disabled, ObjectDeactivated };
  static constexpr unsigned char kUpdateStep = 1, kAnimateStep = 2, kLateUpdateStep = 4;
  void Sleep(SleepCause cause);
  void MarkDestroyed();

  Object* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable has run without a matching OnDisable
  bool destroyed_ = false;
  unsigned char emptySteps_ = 0;  // the steps this behaviour leaves as they are (see Update)
  Lifetime lifetime_ = std::make_shared<const bool>(true);
  std::vector<std::shared_ptr<TaskState>> tasks_;
};

// dynamic_cast<T*> for behaviours, with the answer kept per dynamic type: every frame's walks
// ask the same few questions of the same few types, and a dynamic_cast that fails compares
// type names all the way up. Where T sits inside a type is the same for every object of it.
template <class T>
T* CastTo(Behaviour* b) {
  if (!b) return nullptr;
  constexpr std::ptrdiff_t kNotA = -1;  // offsets of a base class are never negative
  // A few recent answers by the type's address, in front of all the answers so far.
  struct Answer {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = kNotA;
  };
  static thread_local Answer recent[64];
  static thread_local std::unordered_map<const std::type_info*, std::ptrdiff_t> known;
  const std::type_info* type = &typeid(*b);
  Answer& slot = recent[(reinterpret_cast<std::uintptr_t>(type) >> 4) % 64];
  if (slot.type != type) {
    auto it = known.find(type);
    if (it == known.end()) {
      T* t = dynamic_cast<T*>(b);
      std::ptrdiff_t offset = t ? static_cast<const char*>(static_cast<const void*>(t)) -
                                      static_cast<const char*>(static_cast<const void*>(b))
                                : kNotA;
      it = known.emplace(type, offset).first;
    }
    slot = {type, it->second};
  }
  if (slot.offset == kNotA) return nullptr;
  return static_cast<T*>(static_cast<void*>(reinterpret_cast<char*>(b) + slot.offset));
}

// CRTP helper that makes a behaviour copyable by Instantiate.
template <class Derived, class Base = Behaviour>
class Cloneable : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Behaviour> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace engine
