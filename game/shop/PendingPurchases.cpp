/*
 * Keeps the list of unrecorded spends in memory and mirrors it to a JSON file. The constructor
 * loads the file, Find reads only the memory copy, and Put and Erase change that copy before
 * rewriting the whole file. An object does not see what another one writes after it was built,
 * which is why Purchase builds a new one for each step.
 */
#include "game/shop/PendingPurchases.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace game {

using engine::Cat;
using engine::Log;
using nlohmann::json;

namespace {

// The file is the client's own; anything bigger than this was not written by it.
constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

}  // namespace

PendingPurchases::PendingPurchases(std::filesystem::path file) : file_(std::move(file)) {
  Load();
}

std::filesystem::path PendingPurchases::FileIn(const std::filesystem::path& dataFolder) {
  return dataFolder / "pending_purchases.json";
}

void PendingPurchases::Load() {
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) return;
  // A size that cannot be read comes back as the largest value of the type, so it stops here too.
  if (std::filesystem::file_size(file_, ec) > kMaxFileBytes) {
    Log::Warning("pending purchases: the file is too big to be ours; left unread");
    return;
  }
  auto text = engine::ReadFile(file_);
  if (!text) {
    Log::Warning(Cat("pending purchases: ", text.error()));
    return;
  }
  // With exceptions turned off, malformed text gives a discarded value, which is not an object and
  // ends in the warning below.
  json doc = json::parse(*text, nullptr, false);
  if (!doc.is_object() || !doc.contains("pending") || !doc["pending"].is_array()) {
    Log::Warning("pending purchases: not a list of purchases; left unread");
    return;
  }
  for (const auto& item : doc["pending"]) {
    if (!item.is_object()) continue;
    PendingPurchase entry;
    entry.uid = item.value("uid", "");
    entry.key = item.value("key", "");
    entry.price = item.value("price", 0);
    entry.before = item.value("before", -1);
    // An entry without a uid, a key or a positive price could not be matched or paid for, so it is
    // skipped; a missing "before" is fine and stays -1.
    if (!entry.uid.empty() && !entry.key.empty() && entry.price > 0) entries_.push_back(entry);
  }
}

bool PendingPurchases::Save() const {
  json list = json::array();
  for (const auto& e : entries_)
    list.push_back({{"uid", e.uid}, {"key", e.key}, {"price", e.price}, {"before", e.before}});
  json doc = {{"pending", list}};
  // The player's own record of coins spent: private, and never half written.
  if (auto written = engine::WriteFileAtomically(file_, doc.dump(), engine::kOwnerOnly); !written) {
    Log::Error(Cat("pending purchases could not be written: ", written.error()));
    return false;
  }
  return true;
}

std::optional<PendingPurchase> PendingPurchases::Find(const std::string& uid,
                                                      const std::string& key) const {
  for (const auto& e : entries_)
    if (e.uid == uid && e.key == key) return e;
  return std::nullopt;
}

bool PendingPurchases::Put(const PendingPurchase& entry) {
  // Removing the old entry first keeps one per uid and key, so Find has a single match.
  std::erase_if(entries_, [&](const auto& e) { return e.uid == entry.uid && e.key == entry.key; });
  entries_.push_back(entry);
  return Save();
}

bool PendingPurchases::Erase(const std::string& uid, const std::string& key) {
  auto removed =
      std::erase_if(entries_, [&](const auto& e) { return e.uid == uid && e.key == key; });
  // With nothing removed the file already agrees, so it is not rewritten and the call succeeds.
  return removed == 0 || Save();
}

}  // namespace game
