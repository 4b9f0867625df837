/*
 * Encodes form fields for a request body and settles a call once. Cancel and Complete both return
 * early when done_ is set, so the first to arrive decides the response. Complete then runs the
 * handler, while Cancel drops it unrun.
 */
#include "engine/net/HttpClient.h"

#include <string>

namespace engine {

namespace {

constexpr const char* kAbortedText = "Request aborted";

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

}  // namespace

HttpResponse AbortedResponse() {
  HttpResponse response;
  response.transportError = true;
  response.errorText = kAbortedText;
  return response;
}

std::string PercentEncode(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size() * 3);
  for (const char ch : value) {
    // Unsigned, so a UTF-8 byte such as 0xE9 indexes kHex with 14 and 9, giving %E9.
    const auto c = static_cast<unsigned char>(ch);
    if (IsUnreserved(c)) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

std::string EncodeForm(const FormFields& fields) {
  std::string out;
  for (const auto& [name, value] : fields) {
    if (!out.empty()) out += '&';
    out += PercentEncode(name);
    out += '=';
    out += PercentEncode(value);
  }
  return out;
}

// --- HttpCall ---------------------------------------------------------------------------

HttpCall::HttpCall(std::string method, std::string url)
    : method_(std::move(method)), url_(std::move(url)) {}

void HttpCall::Cancel() {
  if (done_) return;
  // The handler may own the last reference to this call: drop it last.
  std::function<void()> dropped = std::move(onDone_);
  onDone_ = nullptr;
  response_ = AbortedResponse();
  done_ = true;
}

HttpResponse HttpCall::TakeResponse() {
  HttpResponse taken = std::move(response_);
  // The status and error stay readable after the take; the body goes to the caller.
  response_.transportError = taken.transportError;
  response_.errorText = taken.errorText;
  response_.status = taken.status;
  response_.body.clear();
  return taken;
}

void HttpCall::Complete(HttpResponse response) {
  if (done_) return;
  std::function<void()> handler = std::move(onDone_);
  // A moved-from std::function has an unspecified state, so it is emptied explicitly.
  onDone_ = nullptr;
  response_ = std::move(response);
  done_ = true;
  // Last, once done_ and the response are set: the handler can take the response, and a Cancel
  // from inside does nothing.
  if (handler) handler();
}

}  // namespace engine
