// The browser's HttpClient: every request goes through the page's fetch (emscripten's fetch
// API, asynchronous, no threads). The browser calls back between frames; the replies are
// queued there and completed by Poll, so the game sees them at the same point of a frame as on
// the desktop.
#include <emscripten/fetch.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/net/HttpClient.h"

namespace engine {

namespace {

std::string TooLargeText(size_t limit) {
  return "reply larger than " + std::to_string(limit) + " bytes";
}

}  // namespace

// One request in the browser. It outlives its call: the browser's callback always finds it
// (a fetch is closed only once the browser is done with it), and a call nobody holds any more
// just has its reply dropped.
struct Transfer {
  std::weak_ptr<HttpCall> call;
  std::string formBody;
  size_t maxBody = 0;
  bool finished = false;
  bool tooLarge = false;
  HttpResponse response;
  bool orphaned = false;         // the client is gone; the callback deletes it
  std::filesystem::path saveTo;  // the body goes to this file once it is in
  size_t received = 0, expected = 0;

  bool Abandoned() const {
    auto held = call.lock();
    return !held || held->Done();
  }
};

struct HttpClient::Impl {
  HttpOptions defaults;
  std::vector<Transfer*> transfers;  // in the order they were started

  static void Finish(emscripten_fetch_t* fetch) {
    auto* transfer = static_cast<Transfer*>(fetch->userData);
    HttpResponse& response = transfer->response;
    response.status = fetch->status;
    if (transfer->tooLarge) {
      response.status = 0;
      response.transportError = true;
      response.errorText = TooLargeText(transfer->maxBody);
    } else if (fetch->status == 0) {
      // The browser tells no more than that it got no answer (no connection, blocked, timed out).
      response.transportError = true;
      response.errorText = fetch->readyState == 4 && fetch->statusText[0]
                               ? std::string(fetch->statusText)
                               : std::string("Could not connect to the server");
    } else {
      if (fetch->data && fetch->numBytes > 0)
        response.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
      if (transfer->maxBody > 0 && response.body.size() > transfer->maxBody) {
        response = {};
        response.transportError = true;
        response.errorText = TooLargeText(transfer->maxBody);
      } else if (response.status >= 400) {
        response.errorText = "HTTP " + std::to_string(response.status);
      } else if (!transfer->saveTo.empty()) {
        SaveBody(transfer->saveTo, response);
      }
    }
    transfer->finished = true;
    emscripten_fetch_close(fetch);
    if (transfer->orphaned) delete transfer;
  }

  // The page keeps the whole reply in memory until it is in; a request that asks for a file
  // gets it written then (owner-only, replaced), and the body handed over as that file.
  static void SaveBody(const std::filesystem::path& file, HttpResponse& response) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool written = fd >= 0;
    for (size_t at = 0; written && at < response.body.size();) {
      ssize_t n = ::write(fd, response.body.data() + at, response.body.size() - at);
      written = n > 0;
      at += written ? static_cast<size_t>(n) : 0;
    }
    if (fd >= 0 && ::close(fd) != 0) written = false;
    if (!written) {
      std::filesystem::remove(file, ec);
      response = {};
      response.transportError = true;
      response.errorText = "cannot write " + file.string();
      return;
    }
    response.body.clear();
    response.savedFile = file;
  }

  // A hostile peer may send without end: the transfer stops at the limit.
  static void Progress(emscripten_fetch_t* fetch) {
    auto* transfer = static_cast<Transfer*>(fetch->userData);
    transfer->received = static_cast<size_t>(fetch->dataOffset + fetch->numBytes);
    transfer->expected = static_cast<size_t>(fetch->totalBytes);
    if (transfer->maxBody == 0 || transfer->tooLarge) return;
    if (fetch->totalBytes > transfer->maxBody || fetch->dataOffset > transfer->maxBody)
      transfer->tooLarge = true;
  }
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {}

HttpClient::~HttpClient() {
  for (Transfer* transfer : impl_->transfers) {
    if (auto call = transfer->call.lock()) call->Cancel();
    if (transfer->finished)
      delete transfer;
    else
      transfer->orphaned = true;
  }
}

void HttpClient::SetDefaultOptions(HttpOptions options) {
  impl_->defaults = options;
}

std::shared_ptr<HttpCall> HttpClient::Start(std::string method, std::string url,
                                            std::optional<std::string> formBody,
                                            std::optional<HttpOptions> options) {
  std::shared_ptr<HttpCall> call(new HttpCall(std::move(method), std::move(url)));
  auto* transfer = new Transfer;
  transfer->call = call;
  const HttpOptions limits = options.value_or(impl_->defaults);
  transfer->maxBody = limits.maxBodyBytes;
  transfer->saveTo = limits.saveTo;

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strncpy(attr.requestMethod, call->Method().c_str(), sizeof attr.requestMethod - 1);
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.userData = transfer;
  attr.onsuccess = &Impl::Finish;
  attr.onerror = &Impl::Finish;
  attr.onprogress = &Impl::Progress;
  if (limits.timeoutSeconds > 0)
    attr.timeoutMSecs = std::max(1UL, static_cast<unsigned long>(limits.timeoutSeconds * 1000.0));
  static const char* const kFormHeaders[] = {"Content-Type", "application/x-www-form-urlencoded",
                                             nullptr};
  if (formBody) {
    transfer->formBody = std::move(*formBody);
    attr.requestHeaders = kFormHeaders;
    attr.requestData = transfer->formBody.data();
    attr.requestDataSize = transfer->formBody.size();
  }
  impl_->transfers.push_back(transfer);
  emscripten_fetch(&attr, call->Url().c_str());
  return call;
}

void HttpClient::Poll() {
  // Handlers run only after the list is settled: they may start new requests.
  std::vector<std::pair<std::shared_ptr<HttpCall>, HttpResponse>> finished;
  auto& transfers = impl_->transfers;
  for (auto it = transfers.begin(); it != transfers.end();) {
    Transfer* transfer = *it;
    if (!transfer->finished) {
      if (auto call = transfer->call.lock()) {
        call->received_ = transfer->received;
        call->expected_ = transfer->expected;
      }
      ++it;
      continue;
    }
    if (auto call = transfer->call.lock())
      finished.emplace_back(std::move(call), std::move(transfer->response));
    delete transfer;
    it = transfers.erase(it);
  }
  for (auto& [call, response] : finished) call->Complete(std::move(response));
}

size_t HttpClient::InFlight() const {
  return static_cast<size_t>(
      std::count_if(impl_->transfers.begin(), impl_->transfers.end(),
                    [](const Transfer* t) { return !t->finished && !t->Abandoned(); }));
}

// The browser delivers replies only between frames: waiting here could only stall the page.
void HttpClient::Wait(int) {
  Poll();
}

}  // namespace engine
