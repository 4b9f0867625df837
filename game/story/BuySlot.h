#pragma once
// The save panel's slot purchase: the buy button of a locked entry asks, the question's OK
// runs the purchase (cached balance, owned count, 12 coins, the slot) and the panel's entries
// are read again once the slot is added.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"

namespace engine {
class Object;
}

namespace game {

struct SlotPurchaseResult;

class BuySlot : public engine::Behaviour {
 public:
  engine::Ref<engine::Object> buyPopup;

  void OnBuySlotPopup();
  void SlotBuy();

 private:
  void ShowOutcome(const SlotPurchaseResult& result);
};

}  // namespace game
