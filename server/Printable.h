#pragma once

#include <string>
#include <string_view>

namespace server {

// Text from a client made safe to print on a terminal or in a log line: control characters
// (C0, DEL and the UTF-8 encoded C1 range, which some terminals obey as escapes) and the
// backslash become "\xHH" / "\\", so nothing can clear a screen or forge a line.
std::string Printable(std::string_view text);

}  // namespace server
