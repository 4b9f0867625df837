#pragma once
// Connects to the push-messaging service when the app starts with a network and sends every
// token it hands out to the game server. Messages are only logged (by their keys).
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Task.h"

namespace engine {
class PushService;
}

namespace game {

class PushManager : public engine::Behaviour {
 public:
  engine::Task<> UpdatePushToken(std::string token);

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Task<> CheckDependencies();
  engine::PushService* service_ = nullptr;  // set once connected
};

}  // namespace game
