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
#include <functional>
#include <memory>
#include <string>
#include <string_view>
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
  virtual void Update() {}
  virtual void Animate() {}  // the animation step, between Update and LateUpdate
  virtual void LateUpdate() {}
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
  void Sleep(SleepCause cause);
  void MarkDestroyed();

  Object* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable has run without a matching OnDisable
  bool destroyed_ = false;
  Lifetime lifetime_ = std::make_shared<const bool>(true);
  std::vector<std::shared_ptr<TaskState>> tasks_;
};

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
