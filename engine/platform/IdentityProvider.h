#pragma once
// Account sign-in: an identity provider signs the player in and issues an ID token, which a
// cloud auth service exchanges for a signed-in cloud user. The ID token is a credential: it is
// handed from one to the other and never logged or stored by the game.
#include <optional>
#include <string>

#include "engine/platform/Completion.h"

namespace engine {

struct SignInConfig {
  bool requestEmail = true;
  bool requestIdToken = true;
  bool gamesMode = true;  // the provider's sign-in for games
  std::string webClientId;
};

struct IdentityAccount {
  std::string displayName;
  std::string email;
  std::string idToken;
};

struct PlatformError {
  int code = 0;
  std::string message;
};

struct SignInResult {
  enum class Status { Succeeded, Cancelled, Faulted };
  Status status = Status::Faulted;
  IdentityAccount account;             // when succeeded
  std::optional<PlatformError> error;  // when faulted; may be absent
};

class IdentityProvider {
 public:
  virtual ~IdentityProvider() = default;
  virtual CompletionPtr<SignInResult> SignIn(const SignInConfig& config) = 0;
};

struct CloudUser {
  std::string userId;
  std::string email;
  std::string displayName;
};

struct CloudSignInResult {
  std::optional<CloudUser> user;       // set on success
  std::optional<PlatformError> error;  // set on failure; code 0 means no detail
};

class CloudAuth {
 public:
  virtual ~CloudAuth() = default;
  // Signs in with a credential built from the provider's ID token (no access token).
  virtual CompletionPtr<CloudSignInResult> SignInWithIdToken(const std::string& idToken) = 0;
  // The signed-in user, kept across launches like a session.
  virtual std::optional<CloudUser> CurrentUser() const = 0;
};

}  // namespace engine
