#pragma once
// The result of a platform operation that finishes later, possibly on another thread. The game
// takes it over on the main thread by testing Done() once per frame:
//   auto op = provider.SignIn(config);
//   engine::Until done([op] { return op->Done(); });
//   co_await done;
#include <atomic>
#include <memory>
#include <optional>
#include <utility>

namespace engine {

template <class T>
class Completion {
 public:
  bool Done() const { return done_.load(std::memory_order_acquire); }
  // Only once Done().
  const T& Result() const { return *result_; }
  // Called once by the service that owns the operation.
  void Finish(T result) {
    if (Done()) return;
    result_.emplace(std::move(result));
    done_.store(true, std::memory_order_release);
  }

 private:
  std::optional<T> result_;
  std::atomic<bool> done_{false};
};

template <class T>
using CompletionPtr = std::shared_ptr<Completion<T>>;

template <class T>
CompletionPtr<T> Finished(T result) {
  auto c = std::make_shared<Completion<T>>();
  c->Finish(std::move(result));
  return c;
}

}  // namespace engine
