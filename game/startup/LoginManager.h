#pragma once
// The sign-in of the start-up screen: the identity provider signs the player in, its ID token
// is exchanged with the cloud auth service, and a success starts the boot. After the first
// success ("LOGIN" = "SUCCESS") later launches sign in by themselves.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/platform/IdentityProvider.h"

namespace engine {
class Button;
}

namespace game {

class InitManager;
class Init_UIManager;

class LoginManager : public engine::Behaviour {
 public:
  // The start-up screen's boot and widgets; set by the scene builder.
  engine::Ref<InitManager> boot;
  engine::Ref<Init_UIManager> ui;

  std::string webClientId;
  engine::SignInConfig conf;
  engine::CloudAuth* auth = nullptr;  // the cloud auth service, taken on the first frame
  std::string fuid;
  std::string email;
  engine::Ref<engine::Button> signInBtn;  // in the sign-in button group

  void SignIn();
  // Whether the cloud auth service has a current user (logged).
  bool CheckSignIn();
  std::string GetFUID() const;
  std::string GetEmail() const;

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Task<> SignInFlow();
  void OfferButton();
  bool signingIn_ = false;
};

}  // namespace game
