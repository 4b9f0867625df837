#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace server {

// One request as it arrived on the wire.
struct JournalEntry {
  std::string method;  // "GET", "POST"
  std::string target;  // raw path and query exactly as sent: "/_API/velmora/getuser.php?uid=..."
  std::string path;    // raw path, without the query
  std::string query;   // raw query, without the "?"; empty when there is none
  std::string body;    // raw request body (the URL-encoded form of a POST)
  std::string mode;    // decoded "mode" value from the query or form, "" when none
};

// Every request in arrival order; safe to use from any thread. Paths given to the find
// helpers may be full ("/_API/velmora/getuser.php") or an endpoint name relative to the
// game API base ("getuser.php").
class Journal {
 public:
  // capacity 0 keeps everything; otherwise only the newest capacity entries are kept.
  explicit Journal(size_t capacity = 0) : capacity_(capacity) {}

  void Record(JournalEntry entry);
  void Clear();
  size_t Size() const;
  std::vector<JournalEntry> Entries() const;

  std::vector<JournalEntry> Find(const std::string& path) const;
  std::vector<JournalEntry> FindMode(const std::string& path, const std::string& mode) const;
  std::optional<JournalEntry> Last(const std::string& path) const;
  size_t Count(const std::string& path) const { return Find(path).size(); }

  // Waits until at least count entries have been recorded in total; false on timeout.
  bool WaitForSize(size_t count, std::chrono::milliseconds timeout) const;

  // "getuser.php" -> "/_API/velmora/getuser.php"; full paths are returned unchanged.
  static std::string FullPath(const std::string& path);

 private:
  size_t capacity_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::deque<JournalEntry> entries_;
  size_t total_ = 0;
};

}  // namespace server
