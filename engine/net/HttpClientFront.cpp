// The parts of HttpClient that are the same whatever carries the requests (libcurl on the
// desktop, the browser's fetch on the web): the building of GET and POST calls.
#include "engine/net/HttpClient.h"

namespace engine {

std::shared_ptr<HttpCall> HttpClient::Get(std::string url, std::optional<HttpOptions> options) {
  return Start("GET", std::move(url), std::nullopt, options);
}

std::shared_ptr<HttpCall> HttpClient::Get(std::string baseAndPath, const FormFields& query,
                                          std::optional<HttpOptions> options) {
  if (!query.empty()) {
    baseAndPath += baseAndPath.find('?') == std::string::npos ? '?' : '&';
    baseAndPath += EncodeForm(query);
  }
  return Start("GET", std::move(baseAndPath), std::nullopt, options);
}

std::shared_ptr<HttpCall> HttpClient::Post(std::string url, const FormFields& form,
                                           std::optional<HttpOptions> options) {
  return Start("POST", std::move(url), EncodeForm(form), options);
}

}  // namespace engine
