#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace server::admin {

// Passwords and tokens of the operators' console, on libsodium.

// A password stored as an Argon2id string (salt and cost inside), slow on purpose so that a
// stolen table is expensive to guess through; nothing when the library cannot make one (out
// of memory).
std::optional<std::string> HashPassword(std::string_view password);
// Whether password matches a stored hash. Takes about as long for a wrong password as for a
// right one, and as long again for a hash that does not parse.
bool VerifyPassword(const std::string& hash, std::string_view password);
// The work of one verification, for a name without an account: a refusal takes as long as a
// wrong password, so the timing does not tell which names exist.
void VerifyNothing(std::string_view password);

// 32 random bytes as 64 hex digits (session keys, form tokens).
std::string RandomToken();
// What the database keeps of a session key: a hash, so that reading the table gives no one a
// session.
std::string TokenDigest(std::string_view token);
// Equality that takes the same time wherever two texts of one length differ.
bool SameSecret(std::string_view a, std::string_view b);

}  // namespace server::admin
