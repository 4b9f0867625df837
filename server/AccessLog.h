#pragma once

#include <string>
#include <string_view>

namespace server {

// One access log line: "ADDR METHOD PATH?NAMES STATUS BYTES TIMEms". Query values stay out
// of the log (they carry player data); only the uid appears, shortened as the client's log
// shortens it, so one player's requests can still be followed.
std::string AccessLine(std::string_view remote, std::string_view method, std::string_view target,
                       int status, size_t bytes, double milliseconds);

// "abcdef…" for a long uid, "ab…" for a short one, "(none)" for an empty one.
std::string ShortUid(std::string_view uid);

}  // namespace server
