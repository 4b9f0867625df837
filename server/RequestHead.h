#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace server {

// How a request's body is delimited, read from its head before anything else sees it. A body
// that two readers could frame differently (a proxy in front of us and this server) lets one
// request carry a second one past every check, so any doubt refuses the request.
struct RequestFraming {
  enum class Body { None, Length, Chunked };
  Body body = Body::None;
  size_t length = 0;            // for Body::Length
  bool expectContinue = false;  // the client waits for "100 Continue" before its body
  // Why the framing is ambiguous; empty when it is sound.
  std::string fault;
};

// What a log line says of a request, taken from its request line; "-" for what did not arrive.
struct RequestLine {
  std::string method = "-";
  std::string target = "-";
};

// The bytes of a complete head ("...\r\n\r\n") at the start of data, if it is all there.
std::optional<size_t> HeadLength(std::string_view data);

// The framing of a complete head (request line and header lines, the empty line included).
RequestFraming FramingOf(std::string_view head);

// Method and target of as much of a request line as arrived.
RequestLine RequestLineOf(std::string_view data);

}  // namespace server
