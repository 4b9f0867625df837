#pragma once
// The desktop's sign-in: a local account (a name, by default the OS user) that plays both the
// identity provider and the cloud auth service. Its ID tokens are random and live only in
// memory; the signed-in user (id, email, name, no token) is kept in the data folder so that a
// later launch finds a current user, as a cloud session would.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/IdentityProvider.h"

namespace engine {

class LocalAccount : public IdentityProvider, public CloudAuth {
 public:
  // accountName empty: the OS user ($USER, else the login name, else "player").
  LocalAccount(const std::filesystem::path& dataFolder, std::string accountName = {});

  CompletionPtr<SignInResult> SignIn(const SignInConfig& config) override;
  CompletionPtr<CloudSignInResult> SignInWithIdToken(const std::string& idToken) override;
  std::optional<CloudUser> CurrentUser() const override { return current_; }

  const std::string& accountName() const { return accountName_; }
  // The session file's user: every member read as its text or absent; nothing without a
  // userId (the file then does not read, and is set aside).
  static std::optional<CloudUser> ReadSession(std::string_view text);
  static std::string OsUserName();

 private:
  CloudUser UserOfAccount() const;
  void SaveSession() const;

  std::filesystem::path sessionFile_;
  std::string accountName_;
  std::map<std::string, CloudUser> issued_;  // ID token -> user, until it is exchanged
  std::optional<CloudUser> current_;
};

}  // namespace engine
