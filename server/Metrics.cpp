/*
 * Keeps running totals in memory and turns them into one text page for a scraper. Requests,
 * latencies and grants live in maps behind one mutex, because an update there may add an entry;
 * the single totals are atomics and need no lock. Render holds the mutex while it walks the maps,
 * so recording a request or a grant waits for it, while the atomics may still move between two
 * lines of the page.
 */
#include "server/Metrics.h"

#include <array>
#include <cstdio>

namespace server {

namespace {

// Upper bounds in seconds: from a cached asset on loopback to a slow database write.
constexpr std::array<double, 12> kBounds = {0.001, 0.0025, 0.005, 0.01, 0.025, 0.05,
                                            0.1,   0.25,   0.5,   1,    2.5,   10};

// A label value as the text format writes it: backslash, quote and line feed escaped.
std::string Label(std::string_view value) {
  // A quote or backslash gets a backslash before it and is then copied itself; a line feed is
  // replaced by two characters, so the loop skips the copy.
  std::string out;
  for (char c : value) {
    if (c == '\\' || c == '"') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out;
}

// Nine significant digits without trailing zeros, so the bounds read as they are written above:
// 0.0025 gives "0.0025" and 10 gives "10".
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

// Goes once before the samples of a metric. The help text is written unescaped, so it must hold no
// backslash or line feed.
void Head(std::string& out, const char* name, const char* type, const char* help) {
  out += std::string("# HELP ") + name + " " + help + "\n# TYPE " + name + " " + type + "\n";
}

}  // namespace

void Metrics::CountRequest(std::string_view endpoint, int status, double seconds) {
  std::lock_guard lock(mutex_);
  ++requests_[{std::string(endpoint), status}];
  Latency& l = latency_[std::string(endpoint)];
  // An endpoint's first request sizes its buckets; Render indexes them up to kBounds.size()
  // without a check and relies on this.
  if (l.buckets.empty()) l.buckets.assign(kBounds.size(), 0);
  // Only the first bound that is not below the time is counted: 0.03 s goes to the 0.05 bucket
  // alone. A request of 12 s fits none and shows only in sum and count.
  for (size_t i = 0; i < kBounds.size(); ++i) {
    if (seconds <= kBounds[i]) {
      ++l.buckets[i];
      break;
    }
  }
  l.sum += seconds;
  ++l.count;
}

void Metrics::CountCoinsSpent(int64_t coins) {
  spent_ += coins;
}

void Metrics::CountCoinsGranted(std::string_view source, int64_t coins) {
  std::lock_guard lock(mutex_);
  granted_[std::string(source)] += coins;
}

void Metrics::CountCoinsTaken(int64_t coins) {
  taken_ += coins;
}

void Metrics::CountSignUp() {
  ++signUps_;
}

void Metrics::CountDatabaseError() {
  ++databaseErrors_;
}

std::string Metrics::Render(
    const std::vector<std::pair<std::string, int64_t>>& openConnections) const {
  std::string out;
  std::lock_guard lock(mutex_);
  Head(out, "velmora_http_requests_total", "counter", "Requests answered, by endpoint and status.");
  for (const auto& [key, count] : requests_) {
    out += "velmora_http_requests_total{endpoint=\"" + Label(key.first) + "\",status=\"" +
           std::to_string(key.second) + "\"} " + std::to_string(count) + "\n";
  }
  Head(out, "velmora_http_request_duration_seconds", "histogram",
       "Time from a request's first byte to the end of its reply, by endpoint.");
  for (const auto& [endpoint, l] : latency_) {
    std::string label = "endpoint=\"" + Label(endpoint) + "\"";
    // Each rendered bucket includes the ones below it: stored counts 2, 0, 1 come out as 2, 2, 3.
    // The +Inf line takes count instead, which also covers requests slower than the last bound.
    uint64_t cumulative = 0;
    for (size_t i = 0; i < kBounds.size(); ++i) {
      cumulative += l.buckets[i];
      out += "velmora_http_request_duration_seconds_bucket{" + label + ",le=\"" +
             Number(kBounds[i]) + "\"} " + std::to_string(cumulative) + "\n";
    }
    out += "velmora_http_request_duration_seconds_bucket{" + label + ",le=\"+Inf\"} " +
           std::to_string(l.count) + "\n";
    out += "velmora_http_request_duration_seconds_sum{" + label + "} " + Number(l.sum) + "\n";
    out += "velmora_http_request_duration_seconds_count{" + label + "} " + std::to_string(l.count) +
           "\n";
  }
  Head(out, "velmora_coins_spent_total", "counter", "Coins players spent.");
  out += "velmora_coins_spent_total " + std::to_string(spent_.load()) + "\n";
  Head(out, "velmora_coins_granted_total", "counter", "Coins added to balances, by source.");
  // Sources are listed here rather than read from the map, so each shows 0 before its first grant.
  // The texts must match those given to CountCoinsGranted; a new source needs an entry here to
  // appear.
  for (const char* source : {"free app", "offerwall", "operator"}) {
    auto it = granted_.find(source);
    out += std::string("velmora_coins_granted_total{source=\"") + source + "\"} " +
           std::to_string(it == granted_.end() ? 0 : it->second) + "\n";
  }
  Head(out, "velmora_coins_taken_total", "counter", "Coins operators took from balances.");
  out += "velmora_coins_taken_total " + std::to_string(taken_.load()) + "\n";
  Head(out, "velmora_signups_total", "counter", "Players signed up.");
  out += "velmora_signups_total " + std::to_string(signUps_.load()) + "\n";
  Head(out, "velmora_open_connections", "gauge", "Connections open now, by listener.");
  for (const auto& [listener, open] : openConnections) {
    out += "velmora_open_connections{listener=\"" + Label(listener) + "\"} " +
           std::to_string(open) + "\n";
  }
  Head(out, "velmora_database_errors_total", "counter",
       "Requests that failed on a fault of the database.");
  out += "velmora_database_errors_total " + std::to_string(databaseErrors_.load()) + "\n";
  return out;
}

}  // namespace server
