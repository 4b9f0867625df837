#pragma once
// Receives the offerwall SDK's callbacks (the SDK addresses them to this object's name,
// "OfferwallHandler"): points found are withdrawn, withdrawn points were turned into coins by
// the offerwall service on the game server, and a closed offer list reads the balance again.
#include "engine/core/Behaviour.h"

namespace game {

class OfferwallHandler : public engine::Behaviour {
 public:
  void onReturnQueryPoint(long long point);
  void onReturnWithdrawPoints(long long point);
  void onReturnPurchaseItem(long long curPoint, long long seqId);
  void onClose(int type);
};

}  // namespace game
