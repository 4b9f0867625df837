#pragma once
// Tasks: C++20 coroutines that belong to the behaviour that started them.
//
//   engine::Task<> Behaviour::Loading() {
//     co_await engine::NextFrame();
//     co_await engine::Seconds(1.5);             // game time
//     auto reply = co_await app().http().Get(url);
//     int n = co_await CountSomething();         // a Task<int> runs inside this one
//   }
//
// A task runs synchronously from StartTask until its first wait. The App resumes waiting
// tasks once per frame (fixed-step waits at every fixed step). When the owner is destroyed,
// deactivated or calls StopAllTasks, the frames are destroyed and never resume.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "engine/core/Clock.h"

namespace engine {

class Behaviour;
class HttpCall;
struct HttpResponse;

// What a suspended task waits for. Owned by its behaviour; the App only watches it.
struct TaskState {
  enum class Wait { None, Frame, GameTime, RealTime, FixedStep, Until, Http };

  std::coroutine_handle<> root;     // the outermost frame, destroyed with this state
  std::coroutine_handle<> waiting;  // the innermost frame to resume
  Wait wait = Wait::None;
  double until = 0;
  std::uint64_t sinceFrame = 0;
  std::function<bool()> condition;
  std::shared_ptr<HttpCall> call;
  const Clock* clock = nullptr;             // the clock of the App that runs the task
  std::exception_ptr* rootError = nullptr;  // where the outermost frame keeps an escaped exception
  bool running = false;
  bool cancelled = false;
  bool Finished() const { return !root || root.done(); }

  TaskState() = default;
  TaskState(const TaskState&) = delete;
  TaskState& operator=(const TaskState&) = delete;
  ~TaskState() {
    if (root) root.destroy();
  }
};

namespace detail {

struct PromiseBase {
  TaskState* state = nullptr;
  std::coroutine_handle<> continuation;
  std::exception_ptr error;
  void unhandled_exception() { error = std::current_exception(); }
};

template <class Promise>
struct FinalAwaiter {
  bool await_ready() noexcept { return false; }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> self) noexcept {
    auto next = self.promise().continuation;
    return next ? next : std::noop_coroutine();
  }
  void await_resume() noexcept {}
};

template <class T>
struct ValuePromise : PromiseBase {
  std::optional<T> value;
  template <class U>
  void return_value(U&& v) {
    value.emplace(std::forward<U>(v));
  }
  T Take() { return std::move(*value); }
};

struct VoidPromise : PromiseBase {
  void return_void() {}
  void Take() {}
};

// Records in the task's state what the innermost frame waits for.
template <class Promise>
void Suspend(std::coroutine_handle<Promise> h, TaskState::Wait wait) {
  TaskState* state = h.promise().state;
  state->waiting = h;
  state->wait = wait;
  state->sinceFrame = state->clock->frameCount;
}

}  // namespace detail

template <class T = void>
class [[nodiscard]] Task {
 public:
  struct promise_type
      : std::conditional_t<std::is_void_v<T>, detail::VoidPromise, detail::ValuePromise<T>> {
    Task get_return_object() {
      return Task(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    detail::FinalAwaiter<promise_type> final_suspend() noexcept { return {}; }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : handle_(h) {}
  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Task() {
    if (handle_) handle_.destroy();
  }

  // Awaiting a task from another task runs it inside the caller's task.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  template <class Promise>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> caller) noexcept {
    handle_.promise().state = caller.promise().state;
    handle_.promise().continuation = caller;
    return handle_;
  }
  T await_resume() {
    if (handle_.promise().error) std::rethrow_exception(handle_.promise().error);
    return handle_.promise().Take();
  }

  Handle Release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

// --- Awaitables -------------------------------------------------------------------------

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    detail::Suspend(h, TaskState::Wait::Frame);
  }
  void await_resume() const noexcept {}
};

// Seconds of game time (stands still while timeScale is 0). Zero or less waits one frame.
struct Seconds {
  double seconds;
  explicit Seconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    detail::Suspend(h, TaskState::Wait::GameTime);
    h.promise().state->until = h.promise().state->clock->time + seconds;
  }
  void await_resume() const noexcept {}
};

// Seconds of real time, unaffected by timeScale.
struct RealSeconds {
  double seconds;
  explicit RealSeconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    detail::Suspend(h, TaskState::Wait::RealTime);
    h.promise().state->until = h.promise().state->clock->realTime + seconds;
  }
  void await_resume() const noexcept {}
};

// The next fixed step; yields the step's duration in game seconds.
struct FixedStep {
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    detail::Suspend(h, TaskState::Wait::FixedStep);
  }
  double await_resume() const noexcept { return Clock::kFixedDeltaTime; }
};

// Goes on once the condition holds; tested now and then once per frame.
// Name it before awaiting when the condition captures by value (`Until done(...); co_await
// done;`): GCC 12 destroys the captures of an awaited temporary twice.
struct Until {
  std::function<bool()> condition;
  explicit Until(std::function<bool()> c) : condition(std::move(c)) {}
  bool await_ready() const { return condition(); }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    detail::Suspend(h, TaskState::Wait::Until);
    h.promise().state->condition = std::move(condition);
  }
  void await_resume() const noexcept {}
};

// Waits for an HTTP call; co_await on the call itself does the same.
struct HttpAwaiter {
  std::shared_ptr<HttpCall> call;
  bool await_ready() const;
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    detail::Suspend(h, TaskState::Wait::Http);
    h.promise().state->call = call;
  }
  HttpResponse await_resume() const;
};
inline HttpAwaiter operator co_await(std::shared_ptr<HttpCall> call) {
  return HttpAwaiter{std::move(call)};
}

}  // namespace engine
