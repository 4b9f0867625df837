// Every request's query string and form body reach the server's form parser first; the
// handlers then check the values they use.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "server/FormParser.h"
#include "server/Validate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  server::Params params;
  server::ParseForm({reinterpret_cast<const char*>(data), size}, params);
  for (const char* name : {"uid", "mode", "coin", "slotIndex", "lang", "last_name"}) {
    if (!params.Has(name)) continue;
    const std::string value = params.Get(name);
    server::IsValidUid(value);
    server::ParseInt(value, -1, 1000000);
    server::IsValidLang(value);
    server::IsCleanText(value, 64, server::ControlChars::Refused);
    server::CodePoints(value);
    server::TruncateUtf8(value, 16);
  }
  return 0;
}
