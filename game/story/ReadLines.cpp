/*
 * Loads the record once at construction, answers queries from memory and writes the whole map back
 * after each newly read line. Queries rely on the ranges of an episode being sorted and apart, so
 * both the loader and Add pass their ranges through Merged before anyone searches them. Bad input
 * costs only what it touches: an odd pair is dropped, while an unusable file means an empty
 * record.
 */
#include "game/story/ReadLines.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/core/LocalFiles.h"
#include "engine/core/Log.h"

namespace game {

using engine::Cat;
using engine::Log;

namespace {

// Lets Ranges return a reference for an unknown episode without adding an entry to the map.
const std::vector<LineRange> kNone;

// Sorted ranges that touch or overlap become one.
std::vector<LineRange> Merged(std::vector<LineRange> ranges) {
  std::sort(ranges.begin(), ranges.end(),
            [](const LineRange& a, const LineRange& b) { return a.first < b.first; });
  std::vector<LineRange> out;
  for (const LineRange& r : ranges) {
    // The + 1 joins neighbours as well as overlaps: {1,3} and {4,6} become {1,6}, while {1,3} and
    // {5,6} stay apart.
    if (!out.empty() && r.first <= out.back().last + 1)
      out.back().last = std::max(out.back().last, r.last);
    else
      out.push_back(r);
  }
  return out;
}

}  // namespace

ReadLines::ReadLines(std::filesystem::path file) : file_(std::move(file)) {
  engine::LocalFileRead read = engine::ReadLocalFile(file_, engine::kPreferencesFileLimit);
  if (read.state == engine::LocalFileRead::State::Missing) return;
  if (read.state == engine::LocalFileRead::State::Unusable) engine::SetAsideCorrupt(file_);
  if (read.state != engine::LocalFileRead::State::Read) {
    Log::Warning(Cat("read lines: ", read.error, "; starting over"));
    return;
  }
  auto json = nlohmann::json::parse(read.bytes, nullptr, false);
  // The object test must come first, because indexing a non-object by name throws; a missing
  // "episodes" reads as null and fails the second test.
  if (!json.is_object() || !json["episodes"].is_object()) {
    Log::Warning(Cat("read lines: ", file_.string(), " is not a read-lines record; starting over"));
    return;
  }
  for (const auto& [key, list] : json["episodes"].items()) {
    if (!list.is_array()) continue;
    std::vector<LineRange> ranges;
    for (const auto& pair : list) {
      if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_integer() ||
          !pair[1].is_number_integer())
        continue;
      int first = pair[0].get<int>(), last = pair[1].get<int>();
      if (first >= 0 && last >= first) ranges.push_back({first, last});
    }
    if (!ranges.empty()) episodes_[key] = Merged(std::move(ranges));
  }
}

std::string ReadLines::EpisodeKey(const std::string& story, const std::string& ch,
                                  const std::string& ep, const std::string& lang) {
  return Cat(story, "/", ch, "/", ep, "/", lang);
}

bool ReadLines::Contains(const std::string& episode, int line) const {
  const auto& ranges = Ranges(episode);
  auto it = std::upper_bound(ranges.begin(), ranges.end(), line,
                             [](int n, const LineRange& r) { return n < r.first; });
  return it != ranges.begin() && line <= std::prev(it)->last;
}

bool ReadLines::Add(const std::string& episode, int line) {
  if (line < 0 || Contains(episode, line)) return false;
  auto& ranges = episodes_[episode];
  ranges.push_back({line, line});
  ranges = Merged(std::move(ranges));
  Save();
  return true;
}

const std::vector<LineRange>& ReadLines::Ranges(const std::string& episode) const {
  auto it = episodes_.find(episode);
  return it == episodes_.end() ? kNone : it->second;
}

void ReadLines::Save() const {
  nlohmann::json episodes = nlohmann::json::object();
  for (const auto& [key, ranges] : episodes_) {
    nlohmann::json list = nlohmann::json::array();
    for (const LineRange& r : ranges) list.push_back({r.first, r.last});
    episodes[key] = std::move(list);
  }
  nlohmann::json doc = {{"episodes", std::move(episodes)}};
  // A failed write is only logged; the line stays in memory and goes out with the next save.
  auto written = engine::WriteFileAtomically(file_, doc.dump(), engine::kOwnerOnly);
  if (!written.ok()) Log::Warning(written.error());
}

}  // namespace game
