#pragma once
// Runs purchases (see Purchase.h) on the popup layer, which outlives every screen: the player
// may leave a screen mid-purchase by the menu bar, the back key or a scene change, and the
// purchase still runs to its end. One purchase at a time. A failure after the coins were spent
// is told in the purchase message, whose retry sends the record alone.
#include <functional>
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/shop/Purchase.h"

namespace engine {
class Object;
class Text;
}  // namespace engine

namespace game {

class PurchaseRunner : public engine::Behaviour {
 public:
  using Done = std::function<void(const PurchaseResult&)>;

  // The purchase message: a title, a text, a retry and a close button.
  engine::Ref<engine::Object> failPopup;
  engine::Ref<engine::Text> failTitle, failContent;

  // The runner on the popup layer (the newest one); null when there is none.
  static PurchaseRunner* OnPopupLayer();
  // Starts the purchase on the popup layer's runner. done runs with the result when it ends,
  // as long as owner lives (no owner: always); when the owner is gone, the runner itself
  // tells the player that the purchase went through. False, with nothing sent, when another
  // purchase is under way or there is no runner.
  static bool Start(PurchaseOrder order, const engine::Behaviour* owner, Done done);
  bool Busy() const { return running_; }

  void RetryRecord();  // the purchase message's retry
  void CloseMessage();

 private:
  struct Job {
    PurchaseOrder order;
    engine::LifetimeWatch owner;
    bool hasOwner = false;
    Done done;
  };
  void Run(Job job);
  engine::Task<> RunTask(Job job);
  void Tell(const Job& job, const PurchaseResult& result);
  void ShowMessage(const std::string& title, const std::string& content);

  bool running_ = false;
  std::optional<Job> failed_;  // the purchase whose record the retry sends
  bool recordFailed_ = false;  // failed_ spent and its record failed (else: spend unanswered)
};

}  // namespace game
