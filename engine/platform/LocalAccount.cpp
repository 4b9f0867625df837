/*
 * Signs a local account in by playing both halves of the exchange. SignIn issues a random token
 * and remembers its user in memory; SignInWithIdToken trades that token for the current user and
 * saves the session. The constructor restores a saved session, so CurrentUser can answer before
 * any sign-in.
 */
#include "engine/platform/LocalAccount.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/core/LocalFiles.h"
#include "engine/core/Log.h"
#include "engine/net/Json.h"
#include "engine/platform/DesktopDevice.h"

namespace engine {
namespace {
constexpr const char* kSessionFile = "local_account.json";

// Eight random words in hex without padding, so the length varies up to 64 digits.
std::string RandomToken() {
  std::random_device rd;
  std::ostringstream out;
  for (int i = 0; i < 8; ++i) out << std::hex << rd();
  return out.str();
}
}  // namespace

std::string LocalAccount::OsUserName() {
  if (const char* user = std::getenv("USER"); user && *user) return user;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name && *pw->pw_name) return pw->pw_name;
  return "player";
}

// A restored session keeps the user from the file, even when accountName now names someone else.
LocalAccount::LocalAccount(const std::filesystem::path& dataFolder, std::string accountName)
    : sessionFile_(dataFolder / kSessionFile),
      accountName_(accountName.empty() ? OsUserName() : std::move(accountName)) {
  LocalFileRead read = ReadLocalFile(sessionFile_, kIdentityFileLimit);
  if (read.state == LocalFileRead::State::Missing) return;  // first launch
  if (read.state == LocalFileRead::State::Unreadable) {
    // Kept for a later start that can read it; this one starts signed out.
    Log::Warning(Cat("local sign-in session not read: ", read.error));
    return;
  }
  // Any other state leaves current_ empty, as does text without a userId, and the file is then
  // moved aside.
  if (read.state == LocalFileRead::State::Read) current_ = ReadSession(read.bytes);
  if (!current_) {
    const auto aside = SetAsideCorrupt(sessionFile_);
    Log::Warning(
        Cat("local sign-in session unreadable; kept aside as ",
            aside.empty() ? std::string("(could not be moved)") : aside.filename().string()));
    return;
  }
  if (!RestrictToOwner(sessionFile_))
    Log::Warning("local sign-in session stays readable by others");
}

std::optional<CloudUser> LocalAccount::ReadSession(std::string_view text) {
  auto json = ParseJson(text);
  if (!json) return std::nullopt;
  CloudUser user;
  user.userId = MemberText(*json, "userId").value_or("");
  // The userId is the one member a session cannot do without; a missing email or name becomes
  // empty.
  if (user.userId.empty()) return std::nullopt;
  user.email = MemberText(*json, "email").value_or("");
  user.displayName = MemberText(*json, "displayName").value_or("");
  return user;
}

CloudUser LocalAccount::UserOfAccount() const {
  CloudUser user;
  // Derived from the name alone, so the same account gets the same id at every sign-in: "local-"
  // plus 28 hex digits, 34 characters.
  user.userId = "local-" + Sha256Hex("local-account:" + accountName_).substr(0, 28);
  user.email = accountName_ + "@localhost";
  user.displayName = accountName_;
  return user;
}

// Completes at once and always succeeds. Without requestIdToken the token stays empty and nothing
// is recorded to exchange.
CompletionPtr<SignInResult> LocalAccount::SignIn(const SignInConfig& config) {
  SignInResult result;
  result.status = SignInResult::Status::Succeeded;
  CloudUser user = UserOfAccount();
  result.account.displayName = user.displayName;
  result.account.email = config.requestEmail ? user.email : "";
  if (config.requestIdToken) {
    result.account.idToken = RandomToken();
    issued_[result.account.idToken] = user;
  }
  return Finished(std::move(result));
}

CompletionPtr<CloudSignInResult> LocalAccount::SignInWithIdToken(const std::string& idToken) {
  CloudSignInResult result;
  auto it = issued_.find(idToken);
  if (it == issued_.end()) {
    result.error = PlatformError{17004, "The supplied credential is not valid."};
    return Finished(std::move(result));
  }
  // Copied before the erase, which invalidates the iterator.
  current_ = it->second;
  issued_.erase(it);  // a token is good for one exchange
  // Must follow the assignment, because SaveSession writes current_. If saving fails, the user
  // stays signed in for this run only.
  SaveSession();
  result.user = current_;
  return Finished(std::move(result));
}

void LocalAccount::SaveSession() const {
  if (!current_) return;
  nlohmann::json json = {{"userId", current_->userId},
                         {"email", current_->email},
                         {"displayName", current_->displayName}};
  auto saved = WriteFileAtomically(sessionFile_, json.dump(), kOwnerOnly);
  if (!saved) Log::Warning("could not keep the local sign-in session");
}

}  // namespace engine
