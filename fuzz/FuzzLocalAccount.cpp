// The desktop sign-in session file lies in the player's data folder, where anything may have
// written it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/platform/LocalAccount.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto user = engine::LocalAccount::ReadSession({reinterpret_cast<const char*>(data), size});
  if (user && user->userId.empty()) __builtin_trap();  // a session always names its user
  return 0;
}
