/*
 * Finds the end of a request's head, works out from its header lines how the body is delimited,
 * and picks method and target out of the request line. HeadLength measures the head that FramingOf
 * then expects whole, while RequestLineOf also takes bytes that stopped short. The functions share
 * no state, and their results copy what they keep, so the caller's buffer may go afterwards.
 */
#include "server/RequestHead.h"

#include <cctype>
#include <vector>

namespace server {

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The casts matter: tolower is undefined for a negative char, which a byte above 127 can be.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Plain decimal digits, and few enough of them to fit.
std::optional<size_t> Decimal(std::string_view s) {
  // Eighteen digits stay below 10^18, so the sum cannot overflow a 64-bit size_t. Leading zeros
  // count towards the limit too.
  if (s.empty() || s.size() > 18) return std::nullopt;
  size_t value = 0;
  for (char c : s) {
    // Signs, inner blanks and commas fail here, so "+5" and "5, 5" are both refused.
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<size_t>(c - '0');
  }
  return value;
}

}  // namespace

std::optional<size_t> HeadLength(std::string_view data) {
  size_t end = data.find("\r\n\r\n");
  if (end == std::string_view::npos) return std::nullopt;
  // For "GET / HTTP/1.1\r\n\r\n" the blank line is found at 14 and the length is 18.
  return end + 4;
}

RequestFraming FramingOf(std::string_view head) {
  RequestFraming framing;
  std::vector<std::string_view> lengths, codings;
  size_t at = head.find("\r\n");
  if (at == std::string_view::npos) return framing;
  at += 2;
  while (at < head.size()) {
    size_t end = head.find("\r\n", at);
    if (end == std::string_view::npos) end = head.size();
    std::string_view line = head.substr(at, end - at);
    // This can pass the end of head when the last line has no line break; the loop condition then
    // stops before another substr.
    at = end + 2;
    if (line.empty()) break;
    // A folded line continues the header above it for some readers and starts a new one for
    // others; a space before the colon hides the name from some readers.
    if (line.front() == ' ' || line.front() == '\t') {
      framing.fault = "a folded header line";
      return framing;
    }
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string_view name = line.substr(0, colon);
    if (name.find_first_of(" \t") != std::string_view::npos) {
      framing.fault = "white space in a header name";
      return framing;
    }
    std::string_view value = Trimmed(line.substr(colon + 1));
    if (EqualsIgnoringCase(name, "Content-Length")) lengths.push_back(value);
    if (EqualsIgnoringCase(name, "Transfer-Encoding")) codings.push_back(value);
    if (EqualsIgnoringCase(name, "Expect")) framing.expectContinue = true;
  }
  // Transfer-Encoding is judged first, so a Content-Length beside it is a fault whatever its
  // value. Each fault leaves body at None.
  if (!codings.empty()) {
    if (!lengths.empty()) {
      framing.fault = "both Content-Length and Transfer-Encoding";
    } else if (codings.size() != 1 || !EqualsIgnoringCase(codings[0], "chunked")) {
      framing.fault = "a transfer coding other than chunked";
    } else {
      framing.body = RequestFraming::Body::Chunked;
    }
    return framing;
  }
  if (lengths.empty()) return framing;
  // Repeated lengths are refused even when they agree.
  if (lengths.size() > 1) {
    framing.fault = "more than one Content-Length";
    return framing;
  }
  auto length = Decimal(lengths[0]);
  if (!length) {
    framing.fault = "a Content-Length that is not a decimal number";
    return framing;
  }
  framing.body = RequestFraming::Body::Length;
  framing.length = *length;
  return framing;
}

RequestLine RequestLineOf(std::string_view data) {
  RequestLine line;
  size_t end = data.find("\r\n");
  if (end != std::string_view::npos) data = data.substr(0, end);
  size_t space = data.find(' ');
  if (space == std::string_view::npos || space == 0) return line;
  line.method = std::string(data.substr(0, space));
  std::string_view rest = data.substr(space + 1);
  size_t second = rest.find(' ');
  // Without a second space, second is npos and substr takes all the rest.
  std::string_view target = rest.substr(0, second);
  // The target is cut short when its line never ended; what came is still its source.
  if (!target.empty()) line.target = std::string(target);
  return line;
}

}  // namespace server
