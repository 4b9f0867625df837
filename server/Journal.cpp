/*
 * Keeps the recorded requests in arrival order under one mutex and lets threads wait for more to
 * come. The finders return copies, so results stay valid while recording goes on.
 */
#include "server/Journal.h"

#include "server/Paths.h"

namespace server {

std::string Journal::FullPath(const std::string& path) {
  // Anything without a leading '/', the empty string included, gets the API base in front.
  if (!path.empty() && path.front() == '/') return path;
  return std::string(kApiBase) + path;
}

void Journal::Record(JournalEntry entry) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.push_back(std::move(entry));
    if (capacity_ != 0 && entries_.size() > capacity_) entries_.pop_front();
    // Counts dropped entries too, so with capacity 2 a wait for 5 entries can still succeed; Clear
    // starts it again at 0.
    ++total_;
  }
  // Wakes every waiter, as each may wait for a different count.
  changed_.notify_all();
}

void Journal::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  entries_.clear();
  total_ = 0;
}

size_t Journal::Size() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return entries_.size();
}

std::vector<JournalEntry> Journal::Entries() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return {entries_.begin(), entries_.end()};
}

std::vector<JournalEntry> Journal::Find(const std::string& path) const {
  std::string full = FullPath(path);
  std::vector<JournalEntry> found;
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& e : entries_) {
    if (e.path == full) found.push_back(e);
  }
  return found;
}

std::vector<JournalEntry> Journal::FindMode(const std::string& path,
                                            const std::string& mode) const {
  std::vector<JournalEntry> found;
  for (auto& e : Find(path)) {
    if (e.mode == mode) found.push_back(std::move(e));
  }
  return found;
}

std::optional<JournalEntry> Journal::Last(const std::string& path) const {
  auto found = Find(path);
  if (found.empty()) return std::nullopt;
  return found.back();
}

bool Journal::WaitForSize(size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return total_ >= count; });
}

}  // namespace server
