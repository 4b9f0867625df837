/*
 * Makes and checks the console's password hashes and random tokens with libsodium. Each public
 * function calls InitOnce first, so callers need no setup step. Password checks end in one slow
 * verification, real or dummy, while tokens get a fast hash and a constant-time comparison.
 */
#include "server/admin/Secrets.h"

#include <sodium.h>

#include <cstdlib>
#include <mutex>

namespace server::admin {

namespace {

void InitOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    // -1 only when the system's random source is missing, and then nothing here can work.
    if (sodium_init() < 0) std::abort();
  });
}

std::string Hex(const unsigned char* bytes, size_t size) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (size_t i = 0; i < size; ++i) {
    // The high half comes first: byte 0xAF gives "af", and 0x05 keeps its zero as "05".
    out += kHex[bytes[i] >> 4];
    out += kHex[bytes[i] & 15];
  }
  return out;
}

}  // namespace

std::optional<std::string> HashPassword(std::string_view password) {
  InitOnce();
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
    return std::nullopt;
  }
  // The library ends the text with a zero byte inside the buffer, and the copy stops there.
  return std::string(out);
}

bool VerifyPassword(const std::string& hash, std::string_view password) {
  InitOnce();
  // A stored hash needs room for its zero byte within this size, so a longer text cannot be one.
  if (hash.size() >= crypto_pwhash_STRBYTES) {
    VerifyNothing(password);
    return false;
  }
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

void VerifyNothing(std::string_view password) {
  InitOnce();
  // A hash made once per process with the same cost as the real ones.
  static const std::string dummy = HashPassword("no operator has this password").value_or("");
  if (dummy.empty()) return;
  [[maybe_unused]] int refused =
      crypto_pwhash_str_verify(dummy.c_str(), password.data(), password.size());
}

std::string RandomToken() {
  InitOnce();
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  return Hex(bytes, sizeof bytes);
}

std::string TokenDigest(std::string_view token) {
  InitOnce();
  unsigned char digest[32];
  // No key is given, so equal tokens give equal digests and a digest can be looked up.
  crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(token.data()),
                     token.size(), nullptr, 0);
  return Hex(digest, sizeof digest);
}

bool SameSecret(std::string_view a, std::string_view b) {
  InitOnce();
  // sodium_memcmp needs equal lengths; two empty texts are refused so that a missing secret
  // matches nothing.
  if (a.size() != b.size() || a.empty()) return false;
  return sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace server::admin
