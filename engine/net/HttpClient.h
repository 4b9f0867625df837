#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Query or form fields; the order given is the order sent.
using FormFields = std::vector<std::pair<std::string, std::string>>;

// Keeps the RFC 3986 unreserved characters and writes every other byte as %XX (space: %20).
std::string PercentEncode(std::string_view value);

// "a=1&b=2" with names and values percent-encoded, in field order.
std::string EncodeForm(const FormFields& fields);

// Limits for one request; 0 means none. A request past a limit fails as a transport error.
struct HttpOptions {
  double timeoutSeconds = 0;    // whole request, connect to last byte
  long lowSpeedLimitBytes = 0;  // fail when slower than this many bytes per second ...
  long lowSpeedSeconds = 0;     // ... for this many seconds in a row
  size_t maxBodyBytes = 0;      // fail as soon as the body grows past this, while it arrives
  // When set, the body goes to this file (created owner-only, replaced) as it arrives and is
  // never held in memory; the file is removed again when the request fails.
  std::filesystem::path saveTo{};
};

struct HttpResponse {
  bool transportError = false;        // no connection, DNS failure, aborted, time limit
  std::string errorText;              // curl's error text, or "HTTP 404" etc. for an error status
  long status = 0;                    // HTTP status; 0 on a transport error
  std::string body;                   // raw bytes, kept for error statuses too; empty when saved
  std::filesystem::path savedFile{};  // where the body is, for a request with saveTo that succeeded

  bool Failed() const { return transportError || status >= 400; }
};

// The reply of a request that ended before any answer ("Request aborted").
HttpResponse AbortedResponse();

// The shared handle of one request. The client only keeps a weak reference: when every
// holder lets go while the request is in flight, the transfer is dropped on the next poll.
class HttpCall {
 public:
  HttpCall(const HttpCall&) = delete;
  HttpCall& operator=(const HttpCall&) = delete;

  bool Done() const { return done_; }
  const HttpResponse& Response() const { return response_; }
  // Hands the response over without copying its body (a bundle may be hundreds of MB); the
  // call keeps the status and error text, its body is empty afterwards.
  HttpResponse TakeResponse();
  const std::string& Url() const { return url_; }
  // Body bytes received so far, and the length the reply declared (0 when it declared none).
  size_t Received() const { return received_; }
  size_t Expected() const { return expected_; }
  const std::string& Method() const { return method_; }

  // Completes the call at once as an aborted transport error. The completion handler is
  // dropped unrun, so a waiting task is never resumed by it. No effect once done.
  void Cancel();

  // Runs once from HttpClient::Poll when the reply is in (not after Cancel, not when the
  // client is destroyed first). Set it before the call completes.
  void OnDone(std::function<void()> handler) { onDone_ = std::move(handler); }

 private:
  friend class HttpClient;
  HttpCall(std::string method, std::string url);
  void Complete(HttpResponse response);

  std::string method_;
  std::string url_;
  bool done_ = false;
  size_t received_ = 0, expected_ = 0;
  HttpResponse response_;
  std::function<void()> onDone_;
};

// HTTP(S) client on libcurl's multi interface (in the browser: on its fetch, same origin). It
// owns no thread: Poll() (once per frame, on the thread that owns the client) drives every
// transfer and completes the finished calls.
class HttpClient {
 public:
  HttpClient();
  ~HttpClient();  // completes calls still in flight as aborted, without running handlers
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Limits for requests that bring none of their own.
  void SetDefaultOptions(HttpOptions options);

  std::shared_ptr<HttpCall> Get(std::string url, std::optional<HttpOptions> options = {});
  // baseAndPath + "?" + EncodeForm(query); "&" instead when baseAndPath already has a query.
  std::shared_ptr<HttpCall> Get(std::string baseAndPath, const FormFields& query,
                                std::optional<HttpOptions> options = {});
  // application/x-www-form-urlencoded body of the fields in their order.
  std::shared_ptr<HttpCall> Post(std::string url, const FormFields& form,
                                 std::optional<HttpOptions> options = {});

  // Non-blocking: drives transfers, completes finished calls, then runs their handlers.
  void Poll();
  // Requests still waiting for their reply (cancelled and released ones do not count).
  size_t InFlight() const;
  // Blocks until socket activity or maxMilliseconds pass, then polls. Returns at once when
  // nothing is in flight.
  void Wait(int maxMilliseconds);

 private:
  struct Impl;
  std::shared_ptr<HttpCall> Start(std::string method, std::string url,
                                  std::optional<std::string> formBody,
                                  std::optional<HttpOptions> options);

  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
