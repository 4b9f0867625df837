#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/Database.h"

namespace server::admin {

// 1 to 32 letters, digits, '.', '_' or '-'.
bool IsValidOperatorName(std::string_view name);
// What a password must be: 10 to 256 bytes.
bool IsAcceptablePassword(std::string_view password);

// The operators' accounts, their sign-ins and sessions, in the game's database.
class Operators {
 public:
  explicit Operators(Database& db) : db_(db) {}

  enum class Added { Ok, Exists, Invalid };
  // Recorded in the audit log as done by by (the command line names itself).
  Added Add(const std::string& name, std::string_view password, const std::string& by);
  // Removes the account and ends its sessions; false for an unknown name.
  bool Remove(const std::string& name, const std::string& by);

  struct SignIn {
    enum class Outcome { Ok, Refused, Slowed } outcome = Outcome::Refused;
    std::string token;        // Ok: the session key for the cookie
    int64_t waitSeconds = 0;  // Slowed: how long before the next try is heard
  };
  // Repeated failures for one name or from one address make the next try wait, longer each
  // time; a try that comes too early is refused without looking at the password. Every
  // outcome is written to the audit log.
  SignIn SignInWith(const std::string& name, std::string_view password, const std::string& remote);

  struct Session {
    std::string operatorName;
    std::string csrf;  // the token every form of this session carries
  };
  // The live session of a key, whose last use is refreshed; nothing for an unknown, expired or
  // idle one.
  std::optional<Session> Find(const std::string& token);
  void End(const std::string& token);

  // A session ends this long after the sign-in, or after this long unused.
  static constexpr int64_t kSessionSeconds = 12 * 3600;
  static constexpr int64_t kIdleSeconds = 3600;
  // Failures before the waits begin, and the longest wait.
  static constexpr int kFreeFailures = 3;
  static constexpr int64_t kMaxWaitSeconds = 300;

 private:
  // How long key must still wait, in milliseconds.
  int64_t WaitFor(Connection& conn, const std::string& key, int64_t nowMs);
  void CountFailure(Connection& conn, const std::string& key, int64_t nowMs);

  Database& db_;
};

}  // namespace server::admin
