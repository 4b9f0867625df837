#pragma once
// Sign-in stand-ins for tests: a provider that succeeds, cancels, faults or holds until told,
// and a cloud auth service that accepts any token or refuses it with an error code.
#include <optional>
#include <string>

#include "engine/platform/IdentityProvider.h"

namespace engine {

class FakeIdentityProvider : public IdentityProvider {
 public:
  enum class Outcome { Succeed, Cancel, Fault, FaultWithoutError, Hold };
  Outcome outcome = Outcome::Succeed;
  IdentityAccount account{"Tester", "tester@example.com", "fake-id-token"};
  PlatformError fault{12500, "sign-in failed"};
  int signInCount = 0;

  CompletionPtr<SignInResult> SignIn(const SignInConfig& config) override;
  // Finishes a held sign-in with the current outcome (Hold finishes as Succeed).
  void Release();

 private:
  SignInResult Make() const;
  CompletionPtr<SignInResult> held_;
};

class FakeCloudAuth : public CloudAuth {
 public:
  CloudUser user{"fake-uid-1", "tester@example.com", "Tester"};
  std::optional<PlatformError> refuse;  // set: every exchange fails with it
  std::optional<CloudUser> current;     // the session; set before start for a later launch
  std::string lastIdToken;              // what the provider's token arrived as

  CompletionPtr<CloudSignInResult> SignInWithIdToken(const std::string& idToken) override;
  std::optional<CloudUser> CurrentUser() const override { return current; }
};

}  // namespace engine
