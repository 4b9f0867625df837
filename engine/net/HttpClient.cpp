#include "engine/net/HttpClient.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace engine {

namespace {

constexpr const char* kForeignRedirectText = "Redirect to another server refused";
constexpr int kMaxRedirects = 5;

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// One easy handle and what it collects; lives in the client, never in the call, so a call
// released by everyone leaves nothing dangling behind in curl.
struct Transfer {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;
  // Set for a body saved to a file: the file and its descriptor, and the bytes written.
  std::filesystem::path file;
  int fd = -1;
  size_t written = 0;
  bool writeFailed = false;
  size_t maxBody = 0;     // 0: no limit
  bool tooLarge = false;  // the body passed maxBody and the transfer was stopped
  char errorBuffer[CURL_ERROR_SIZE] = {};
  std::weak_ptr<HttpCall> call;
  // Redirects are followed here, not by curl, and only to the origin first asked: a request's
  // query (the uid, a push token) must never reach a server it was not meant for.
  std::string origin;
  std::string url;  // the URL of the current leg; curl copies it, this keeps it alive
  int redirects = 0;
  bool foreignRedirect = false;

  Transfer() = default;
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
    DropFile();
  }

  // Truncates the file for a new leg of the transfer (a redirect).
  void RestartFile() {
    if (fd >= 0 && ::ftruncate(fd, 0) == 0) ::lseek(fd, 0, SEEK_SET);
    written = 0;
  }
  // Closes the file, and removes it unless it is handed over.
  void DropFile(bool keep = false) {
    if (fd >= 0) ::close(fd);
    fd = -1;
    if (!keep && !file.empty()) {
      std::error_code ec;
      std::filesystem::remove(file, ec);
    }
    file.clear();
  }

  bool Abandoned() const {
    auto held = call.lock();
    return !held || held->Done();
  }
};

std::string TooLargeText(size_t limit) {
  return "reply larger than " + std::to_string(limit) + " bytes";
}

size_t SaveBody(Transfer& transfer, const char* data, size_t bytes) {
  if (transfer.maxBody > 0 && bytes > transfer.maxBody - transfer.written) {
    transfer.tooLarge = true;
    return 0;
  }
  for (size_t done = 0; done < bytes;) {
    ssize_t n = ::write(transfer.fd, data + done, bytes - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      transfer.writeFailed = true;
      return 0;
    }
    done += static_cast<size_t>(n);
  }
  transfer.written += bytes;
  return bytes;
}

size_t WriteBody(char* data, size_t size, size_t count, void* userdata) {
  auto& transfer = *static_cast<Transfer*>(userdata);
  const size_t bytes = size * count;
  if (transfer.fd >= 0) return SaveBody(transfer, data, bytes);
  std::string& body = transfer.body;
  if (transfer.maxBody > 0) {
    // A hostile peer may send without end: stop at the limit instead of holding it all.
    if (bytes > transfer.maxBody - body.size()) {
      transfer.tooLarge = true;
      return 0;  // curl ends the transfer with a write error
    }
    // Room for the whole body is taken once, before the first byte: the declared length when
    // it is within the limit, else the limit itself (address space only; pages are used as
    // bytes arrive). The body then never moves while it grows, so a reply at the limit costs
    // the limit, not the two or three times that doubling a buffer can take.
    if (body.empty()) {
      curl_off_t declared = -1;
      curl_easy_getinfo(transfer.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &declared);
      const bool fits = declared > 0 && static_cast<size_t>(declared) <= transfer.maxBody;
      body.reserve(fits ? static_cast<size_t>(declared) : transfer.maxBody);
    }
  }
  body.append(data, bytes);
  return bytes;
}

// "scheme://host:port" with the scheme's default port written out, or "" when unparsable.
std::string OriginOf(const std::string& url) {
  CURLU* parsed = curl_url();
  std::string origin;
  if (parsed && curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    char *scheme = nullptr, *host = nullptr, *port = nullptr;
    if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
      origin = std::string(scheme) + "://" + host + ":" + port;
      for (char& c : origin) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    curl_free(scheme);
    curl_free(host);
    curl_free(port);
  }
  curl_url_cleanup(parsed);
  return origin;
}

bool IsRedirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Starts the next leg of a redirected transfer on the same handle, when the reply was a
// redirect within the origin; marks a redirect elsewhere. False when the reply is final.
bool FollowRedirect(Transfer& transfer) {
  long status = 0;
  curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
  char* location = nullptr;
  curl_easy_getinfo(transfer.easy, CURLINFO_REDIRECT_URL, &location);
  if (!IsRedirect(status) || !location || transfer.redirects >= kMaxRedirects) return false;
  std::string next = location;
  if (OriginOf(next) != transfer.origin || transfer.origin.empty()) {
    transfer.foreignRedirect = true;
    return false;
  }
  ++transfer.redirects;
  transfer.url = std::move(next);
  transfer.body.clear();
  transfer.RestartFile();
  transfer.tooLarge = false;
  curl_easy_setopt(transfer.easy, CURLOPT_URL, transfer.url.c_str());
  // As browsers do: 303, and 301 or 302 after a POST, continue as a GET; 307 and 308 repeat
  // the request as it was.
  if (status == 303 || status == 301 || status == 302)
    curl_easy_setopt(transfer.easy, CURLOPT_HTTPGET, 1L);
  return true;
}

HttpResponse ResponseOf(Transfer& transfer, CURLcode result) {
  HttpResponse response;
  if (transfer.foreignRedirect) {
    response.transportError = true;
    response.errorText = kForeignRedirectText;
    return response;
  }
  if (result != CURLE_OK) {
    response.transportError = true;
    if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED)
      response.errorText = TooLargeText(transfer.maxBody);
    else if (transfer.writeFailed)
      response.errorText = "cannot write " + transfer.file.string() + ": " + std::strerror(errno);
    else
      response.errorText =
          transfer.errorBuffer[0] != '\0' ? transfer.errorBuffer : curl_easy_strerror(result);
    return response;
  }
  curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &response.status);
  if (response.status >= 400) response.errorText = "HTTP " + std::to_string(response.status);
  response.body = std::move(transfer.body);
  if (!transfer.file.empty() && response.status < 400) {
    response.savedFile = transfer.file;
    transfer.DropFile(/*keep=*/true);
  }
  return response;
}

}  // namespace

struct HttpClient::Impl {
  CURLM* multi = nullptr;
  HttpOptions defaults;
  std::vector<std::unique_ptr<Transfer>> transfers;

  void Remove(Transfer* transfer) {
    auto it = std::find_if(transfers.begin(), transfers.end(),
                           [transfer](const auto& t) { return t.get() == transfer; });
    if (it == transfers.end()) return;
    curl_multi_remove_handle(multi, transfer->easy);
    transfers.erase(it);
  }

  // Cancelled calls and calls nobody holds any more stop their transfers here.
  void ReapAbandoned() {
    auto keep = std::stable_partition(transfers.begin(), transfers.end(),
                                      [](const auto& t) { return !t->Abandoned(); });
    for (auto it = keep; it != transfers.end(); ++it) curl_multi_remove_handle(multi, (*it)->easy);
    transfers.erase(keep, transfers.end());
  }
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {
  InitCurlOnce();
  impl_->multi = curl_multi_init();
}

HttpClient::~HttpClient() {
  for (auto& transfer : impl_->transfers) {
    if (auto call = transfer->call.lock()) call->Cancel();
    if (impl_->multi) curl_multi_remove_handle(impl_->multi, transfer->easy);
  }
  impl_->transfers.clear();
  if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

void HttpClient::SetDefaultOptions(HttpOptions options) {
  impl_->defaults = options;
}

std::shared_ptr<HttpCall> HttpClient::Start(std::string method, std::string url,
                                            std::optional<std::string> formBody,
                                            std::optional<HttpOptions> options) {
  std::shared_ptr<HttpCall> call(new HttpCall(std::move(method), std::move(url)));
  auto transfer = std::make_unique<Transfer>();
  transfer->easy = curl_easy_init();
  if (!impl_->multi || !transfer->easy) {
    call->response_ = AbortedResponse();
    call->response_.errorText = "HTTP client unavailable";
    call->done_ = true;
    return call;
  }
  transfer->call = call;

  CURL* easy = transfer->easy;
  curl_easy_setopt(easy, CURLOPT_URL, call->Url().c_str());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // URLs partly come from server replies: speak HTTP(S) only. Redirects: see Transfer.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  transfer->origin = OriginOf(call->Url());

  if (formBody) {
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(formBody->size()));
    curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, formBody->c_str());
    // An empty "Expect:" stops curl from waiting on a 100-continue round trip.
    transfer->headers = curl_slist_append(nullptr, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
  } else {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  }

  const HttpOptions limits = options.value_or(impl_->defaults);
  if (limits.timeoutSeconds > 0) {
    const long ms = std::max(1L, static_cast<long>(limits.timeoutSeconds * 1000.0));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, ms);
  }
  if (limits.lowSpeedLimitBytes > 0 && limits.lowSpeedSeconds > 0) {
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedLimitBytes);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
  }
  if (!limits.saveTo.empty()) {
    std::error_code ec;
    if (limits.saveTo.has_parent_path())
      std::filesystem::create_directories(limits.saveTo.parent_path(), ec);
    transfer->fd = ::open(limits.saveTo.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (transfer->fd < 0) {
      call->response_ = AbortedResponse();
      call->response_.errorText =
          "cannot create " + limits.saveTo.string() + ": " + std::strerror(errno);
      call->done_ = true;
      return call;
    }
    transfer->file = limits.saveTo;
  }
  if (limits.maxBodyBytes > 0) {
    transfer->maxBody = limits.maxBodyBytes;
    // Refuses a declared Content-Length past the limit before any byte of the body.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
  }

  if (curl_multi_add_handle(impl_->multi, easy) != CURLM_OK) {
    call->response_ = AbortedResponse();
    call->response_.errorText = "HTTP client could not start the request";
    call->done_ = true;
    return call;
  }
  impl_->transfers.push_back(std::move(transfer));
  return call;
}

void HttpClient::Poll() {
  impl_->ReapAbandoned();
  int running = 0;
  curl_multi_perform(impl_->multi, &running);
  for (const auto& transfer : impl_->transfers) {
    auto call = transfer->call.lock();
    if (!call) continue;
    curl_off_t received = 0, expected = 0;
    curl_easy_getinfo(transfer->easy, CURLINFO_SIZE_DOWNLOAD_T, &received);
    curl_easy_getinfo(transfer->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
    call->received_ = received > 0 ? static_cast<size_t>(received) : 0;
    call->expected_ = expected > 0 ? static_cast<size_t>(expected) : 0;
  }

  // Handlers run only after curl is done with its list: they may start new requests.
  std::vector<std::pair<std::shared_ptr<HttpCall>, HttpResponse>> finished;
  std::vector<Transfer*> redirected;
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(impl_->multi, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    Transfer* transfer = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
    if (!transfer) continue;
    if (message->data.result == CURLE_OK && FollowRedirect(*transfer)) {
      curl_multi_remove_handle(impl_->multi, transfer->easy);
      redirected.push_back(transfer);
      continue;
    }
    HttpResponse response = ResponseOf(*transfer, message->data.result);
    std::shared_ptr<HttpCall> call = transfer->call.lock();
    impl_->Remove(transfer);
    if (call) finished.emplace_back(std::move(call), std::move(response));
  }
  // The next leg starts once curl is done with its list.
  for (Transfer* transfer : redirected) {
    if (curl_multi_add_handle(impl_->multi, transfer->easy) == CURLM_OK) continue;
    std::shared_ptr<HttpCall> call = transfer->call.lock();
    impl_->Remove(transfer);
    if (call) finished.emplace_back(std::move(call), AbortedResponse());
  }
  if (!redirected.empty()) curl_multi_perform(impl_->multi, &running);
  for (auto& [call, response] : finished) call->Complete(std::move(response));
}

size_t HttpClient::InFlight() const {
  return static_cast<size_t>(std::count_if(impl_->transfers.begin(), impl_->transfers.end(),
                                           [](const auto& t) { return !t->Abandoned(); }));
}

void HttpClient::Wait(int maxMilliseconds) {
  Poll();
  if (InFlight() == 0) return;
  curl_multi_poll(impl_->multi, nullptr, 0, std::max(0, maxMilliseconds), nullptr);
  Poll();
}

}  // namespace engine
