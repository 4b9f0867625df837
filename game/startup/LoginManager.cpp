/*
 * Signs the player in with two awaited steps, first at the identity provider and then by
 * exchanging its ID token with the cloud auth service, and starts the boot when both succeed.
 * Start runs this without a press when the LOGIN preference says SUCCESS and the cloud service
 * still has a user; otherwise it offers the button. signingIn_ bars a second flow meanwhile, and
 * each failing exit clears it and offers the button again, so the player can retry.
 */
#include "game/startup/LoginManager.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/common/ServerTool.h"
#include "game/startup/InitManager.h"
#include "game/startup/Init_UIManager.h"

namespace game {

using engine::Cat;
using engine::Log;

void LoginManager::Awake() {
  // A client id already set on the object wins; the settings fill in only an empty one. This must
  // come before conf takes the value below.
  if (webClientId.empty()) webClientId = ServerTool::settings().webClientId;
  conf.requestEmail = true;
  conf.requestIdToken = true;
  conf.gamesMode = true;
  conf.webClientId = webClientId;
}

void LoginManager::Start() {
  auth = app().services().Get<engine::CloudAuth>();
  // The stored flag alone is not enough, as it can outlive the cloud session. CheckSignIn is asked
  // only when the flag is set.
  if (app().prefs().GetString("LOGIN") == "SUCCESS" && CheckSignIn()) {
    if (ui && ui->socialLoginObj) ui->socialLoginObj->SetActive(false);
    SignIn();
    return;
  }
  OfferButton();
}

void LoginManager::OfferButton() {
  if (ui && ui->socialLoginObj) ui->socialLoginObj->SetActive(true);
  if (signInBtn) signInBtn->interactable = true;
}

bool LoginManager::CheckSignIn() {
  auto user = auth ? auth->CurrentUser() : std::nullopt;
  if (!user) {
    Log::Info("no signed-in cloud user");
    return false;
  }
  Log::Info(
      Cat("cloud user ", user->displayName, " / ", UidForLog(user->userId), " / ", user->email));
  return true;
}

// Without a service or a user the result is the text "null", so a caller cannot detect a missing
// account by testing for an empty string.
std::string LoginManager::GetFUID() const {
  auto user = auth ? auth->CurrentUser() : std::nullopt;
  return user ? user->userId : "null";
}

std::string LoginManager::GetEmail() const {
  auto user = auth ? auth->CurrentUser() : std::nullopt;
  return user ? user->email : "null";
}

void LoginManager::SignIn() {
  if (signingIn_) return;  // one sign-in, and so one boot chain, at a time
  signingIn_ = true;
  if (signInBtn) signInBtn->interactable = false;
  StartTask(SignInFlow());
}

engine::Task<> LoginManager::SignInFlow() {
  auto* provider = app().services().Get<engine::IdentityProvider>();
  if (!provider || !auth) {
    Log::Error("no identity provider or cloud auth service");
    signingIn_ = false;
    OfferButton();
    co_return;
  }
  auto signIn = provider->SignIn(conf);
  // Named awaiters: GCC 12 destroys the captures of a co_await temporary twice.
  engine::Until signedIn([signIn] { return signIn->Done(); });
  co_await signedIn;
  const engine::SignInResult& result = signIn->Result();
  if (result.status == engine::SignInResult::Status::Faulted) {
    if (result.error)
      Log::Error(Cat("sign-in failed: ", result.error->code, " ", result.error->message));
    else
      Log::Error("sign-in failed without an error");
    signingIn_ = false;
    OfferButton();
    co_return;
  }
  if (result.status == engine::SignInResult::Status::Cancelled) {
    Log::Error("Canceled");
    signingIn_ = false;
    OfferButton();
    co_return;
  }
  Log::Info(Cat("signed in: ", result.account.displayName, " ", result.account.email));

  // The ID token goes straight to the cloud auth service; it is kept nowhere.
  auto exchange = auth->SignInWithIdToken(result.account.idToken);
  engine::Until exchanged([exchange] { return exchange->Done(); });
  co_await exchanged;
  const engine::CloudSignInResult& cloud = exchange->Result();
  // Cleared before the result is judged, so both outcomes below leave SignIn usable again.
  signingIn_ = false;
  if (!cloud.user) {
    // An error with code 0 counts as no error and gets the general message.
    if (cloud.error && cloud.error->code != 0)
      Log::Error(Cat("Error Code : ", cloud.error->code, " Message : ", cloud.error->message));
    else
      Log::Error("cloud sign-in failed");
    OfferButton();
    co_return;
  }
  Log::Info("Sing In Success");
  fuid = cloud.user->userId;
  email = cloud.user->email;
  // Written only after the exchange has succeeded; a failed or cancelled attempt neither sets nor
  // clears it.
  app().prefs().SetString("LOGIN", "SUCCESS");
  app().prefs().Save();
  if (ui && ui->socialLoginObj) ui->socialLoginObj->SetActive(false);
  // Comes last, so the account fields and the preference are in place when the boot starts.
  if (boot) boot->InitStart();
}

}  // namespace game
