/*
 * Plays out sign-in results chosen through public fields, without any real account service.
 * Provider results are built by Make, either at once in SignIn or later in Release for a held
 * attempt; the cloud exchange always finishes at once.
 */
#include "engine/platform/FakeIdentity.h"

namespace engine {

SignInResult FakeIdentityProvider::Make() const {
  SignInResult result;
  switch (outcome) {
    case Outcome::Succeed:
    // A held sign-in that is released without changing the outcome succeeds.
    case Outcome::Hold:
      result.status = SignInResult::Status::Succeeded;
      result.account = account;
      break;
    case Outcome::Cancel:
      result.status = SignInResult::Status::Cancelled;
      break;
    case Outcome::Fault:
      result.status = SignInResult::Status::Faulted;
      result.error = fault;
      break;
    case Outcome::FaultWithoutError:
      result.status = SignInResult::Status::Faulted;
      break;
  }
  return result;
}

CompletionPtr<SignInResult> FakeIdentityProvider::SignIn(const SignInConfig&) {
  ++signInCount;
  if (outcome != Outcome::Hold) return Finished(Make());
  // The caller and held_ share this unfinished completion, so Release can finish the very object
  // the caller is polling.
  held_ = std::make_shared<Completion<SignInResult>>();
  return held_;
}

void FakeIdentityProvider::Release() {
  if (!held_) return;
  held_->Finish(Make());
  held_.reset();
}

CompletionPtr<CloudSignInResult> FakeCloudAuth::SignInWithIdToken(const std::string& idToken) {
  lastIdToken = idToken;
  CloudSignInResult result;
  // A refusal leaves current as it was, so an earlier session survives it.
  if (refuse) {
    result.error = refuse;
  } else {
    current = user;
    result.user = user;
  }
  return Finished(std::move(result));
}

}  // namespace engine
