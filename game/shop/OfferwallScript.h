#pragma once
// The game's side of the offerwall SDK (engine::OfferwallSdk among the app's services): one
// instance kept for the whole run on a surviving object. It names the player to the SDK,
// opens the offer list from the shop's free tab, and takes the SDK's callbacks over on the main
// thread, handing each to the handler object the call named ("OfferwallHandler").
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"

namespace engine {
class App;
class OfferwallSdk;
}  // namespace engine

namespace game {

inline constexpr const char* kOfferwallHandlerName = "OfferwallHandler";

class OfferwallScript : public engine::Behaviour {
 public:
  // The run's offerwall, kept on the popup layer; null when there is none.
  static OfferwallScript* Instance();

  void SetUserName(const std::string& userName);
  void OfferwallBtn();
  // Asks for the player's points (a positive or negative answer is withdrawn), then waits 2 s.
  void CoinCheck();

  static engine::OfferwallSdk* Sdk(engine::App& app);

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Task<> CoinCheckTask();
  bool checking_ = false;
};

}  // namespace game
