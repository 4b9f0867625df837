/*
 * Turns changes to a behaviour's flags and to its object's activity into life-cycle callbacks, and
 * ties its tasks and timers to that life. Wake and Sleep pair up around live_, so repeated calls
 * never run OnEnable or OnDisable twice in a row. Tasks are listed here but resumed through the
 * App, which also holds the timers.
 */
#include "engine/core/Behaviour.h"

#include <algorithm>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {

Behaviour::~Behaviour() = default;

App& Behaviour::app() const {
  return object_->app();
}

bool Behaviour::IsActiveAndEnabled() const {
  return object_ && enabled_ && !destroyed_ && object_->ActiveInHierarchy();
}

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!object_ || !object_->ActiveInHierarchy()) return;
  if (enabled)
    Wake();
  else
    Sleep(SleepCause::Disabled);
}

void Behaviour::Wake() {
  if (destroyed_ || !object_ || !object_->ActiveInHierarchy()) return;
  // The flag is set before the call, so a Wake reached from inside Awake does not run Awake again.
  if (!awoken_) {
    awoken_ = true;
    Awake();
  }
  // Awake may have disabled, destroyed or deactivated this behaviour, or already made it live
  // through SetEnabled, so everything is tested again.
  if (enabled_ && !live_ && !destroyed_ && object_->ActiveInHierarchy()) {
    live_ = true;
    if (!started_) object_->app().unstartedMayBeLive_ = true;
    OnEnable();
  }
}

void Behaviour::Sleep(SleepCause cause) {
  if (live_) {
    live_ = false;
    OnDisable();
  }
  if (cause == SleepCause::ObjectDeactivated) StopAllTasks();
}

void Behaviour::MarkDestroyed() {
  Sleep(SleepCause::ObjectDeactivated);
  if (awoken_ && !destroyed_) {
    destroyed_ = true;
    OnDestroy();
  }
  destroyed_ = true;
  StopAllTasks();
  // Invoke refuses once destroyed_ is set, so timers added as late as OnDisable are still caught
  // here.
  CancelInvoke();
}

void Behaviour::StartTask(Task<> task) {
  if (!object_ || destroyed_ || !object_->ActiveInHierarchy()) {
    Log::Warning(Cat("task not started: ", object_ ? object_->Path() : "?", " is not active"));
    return;
  }
  // Finished tasks stay listed until the next start or stop, which is why RunningTaskCount filters
  // them.
  std::erase_if(tasks_, [](const auto& t) { return t->Finished(); });
  auto handle = task.Release();
  if (!handle) return;
  auto state = std::make_shared<TaskState>();
  handle.promise().state = state.get();
  state->root = handle;
  state->rootError = &handle.promise().error;
  state->clock = &app().clock();
  // Listed before it first runs, so that a StopAllTasks called from inside the task finds it.
  tasks_.push_back(state);
  app().Register(state);
  app().Resume(*state);
}

void Behaviour::StopAllTasks() {
  for (auto& task : tasks_) {
    task->cancelled = true;
    // A task that stops its own behaviour is still on the stack: the App frees it once it
    // has suspended.
    if (task->running && object_) object_->app().KeepUntilSuspended(task);
  }
  tasks_.clear();
}

size_t Behaviour::RunningTaskCount() const {
  return std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->Finished(); });
}

void Behaviour::Invoke(std::string name, std::function<void()> fn, double delay) {
  if (!object_ || destroyed_) return;
  // The due time is absolute: at game time 10, a delay of 2.5 gives 12.5. The last field is the
  // repeat interval, 0 for a single call.
  app().AddTimer({lifetime_, this, std::move(name), std::move(fn), app().clock().time + delay, 0});
}

void Behaviour::InvokeRepeating(std::string name, std::function<void()> fn, double first,
                                double every) {
  if (!object_ || destroyed_) return;
  app().AddTimer(
      {lifetime_, this, std::move(name), std::move(fn), app().clock().time + first, every});
}

void Behaviour::CancelInvoke() {
  if (object_) app().CancelTimers(*this, std::nullopt);
}

void Behaviour::CancelInvoke(std::string_view name) {
  if (object_) app().CancelTimers(*this, name);
}

bool Behaviour::IsInvoking(std::string_view name) const {
  return object_ && object_->app().HasTimer(*this, name);
}

bool Behaviour::IsInvoking() const {
  return object_ && object_->app().HasTimer(*this, std::nullopt);
}

}  // namespace engine
