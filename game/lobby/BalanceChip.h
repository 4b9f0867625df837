#pragma once
// The balance chip of a lobby screen: reads the balance the server holds when the screen opens
// and shows it beside the coin icon (the transcript's `coins N` when it changed).
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"

namespace engine {
class Text;
}

namespace game {

class BalanceChip : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> label;

 protected:
  void Start() override;

 private:
  engine::Task<> Read();
};

}  // namespace game
