#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

// What the running server counts for its operators, shown in the Prometheus text format.
// Counters live for the process; several processes on one database each count their own,
// and the scraper adds them up.
class Metrics {
 public:
  // One answered request. endpoint is a label from a small fixed set (an endpoint file, or a
  // part of the server such as "assets"), never a raw path, so the series stay few.
  void CountRequest(std::string_view endpoint, int status, double seconds);

  void CountCoinsSpent(int64_t coins);
  // source: "free app", "offerwall", "operator".
  void CountCoinsGranted(std::string_view source, int64_t coins);
  // Coins an operator took from a balance.
  void CountCoinsTaken(int64_t coins);
  void CountSignUp();
  void CountDatabaseError();

  // The whole exposition; openConnections: (listener, connections open now).
  std::string Render(const std::vector<std::pair<std::string, int64_t>>& openConnections) const;

 private:
  struct Latency {
    std::vector<uint64_t> buckets;  // cumulative counts are built when rendered
    double sum = 0;
    uint64_t count = 0;
  };

  mutable std::mutex mutex_;
  std::map<std::pair<std::string, int>, uint64_t> requests_;
  std::map<std::string, Latency> latency_;
  std::map<std::string, int64_t> granted_;
  std::atomic<int64_t> spent_{0};
  std::atomic<int64_t> taken_{0};
  std::atomic<int64_t> signUps_{0};
  std::atomic<int64_t> databaseErrors_{0};
};

}  // namespace server
