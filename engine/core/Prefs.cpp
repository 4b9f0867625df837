/*
 * Keeps typed preferences in an in-memory map that the constructor fills from a JSON file. Getters
 * and setters touch only the map; changes reach the disk when Save is called, and a dirty flag
 * lets Save skip the write when nothing was set or removed. On disk each key holds a one-member
 * object whose member name is the type tag, such as {"volume": {"f": 0.5}}, so Load can restore
 * the same variant type that Save wrote.
 */
#include "engine/core/Prefs.h"

#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/core/LocalFiles.h"
#include "engine/core/Log.h"

namespace engine {

Prefs::Prefs(std::filesystem::path file) : file_(std::move(file)) {
  Load();
}

void Prefs::Load() {
  LocalFileRead read = ReadLocalFile(file_, kPreferencesFileLimit);
  if (read.state == LocalFileRead::State::Missing) return;
  if (read.state == LocalFileRead::State::Unreadable) {
    Log::Warning(Cat("preferences file not read: ", read.error));
    return;
  }
  // With exceptions off, malformed text gives a discarded value, which is no object and so takes
  // the corrupt-file path below.
  auto doc = nlohmann::json::parse(read.bytes, nullptr, false);
  bool valid = doc.is_object();
  if (valid) {
    for (auto& [key, entry] : doc.items()) {
      if (!entry.is_object() || entry.size() != 1) {
        valid = false;
        break;
      }
      auto first = entry.begin();
      const std::string& type = first.key();
      const auto& value = first.value();
      if (type == "s" && value.is_string())
        values_[key] = value.get<std::string>();
      else if (type == "f" && value.is_number())
        values_[key] = value.get<float>();
      else if (type == "i" && value.is_number_integer())
        values_[key] = value.get<int>();
      else {
        valid = false;
        break;
      }
    }
  }
  if (valid) return;
  // Drops entries read before the bad one, so a file loads whole or not at all.
  values_.clear();
  const auto aside = SetAsideCorrupt(file_);
  Log::Warning(
      Cat("preferences file was unreadable; kept aside as ",
          aside.empty() ? std::string("(could not be moved)") : aside.filename().string()));
}

bool Prefs::HasKey(const std::string& key) const {
  return values_.count(key) > 0;
}

void Prefs::DeleteKey(const std::string& key) {
  // Erasing an absent key leaves the flag as it was, so it causes no write.
  dirty_ |= values_.erase(key) > 0;
}

void Prefs::DeleteAll() {
  dirty_ |= !values_.empty();
  values_.clear();
}

std::string Prefs::GetString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return fallback;
}

void Prefs::SetString(const std::string& key, std::string value) {
  values_[key] = std::move(value);
  dirty_ = true;
}

float Prefs::GetFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  // No conversion between types: a key set with SetInt(key, 3) gives the fallback here, not 3.
  if (auto* f = std::get_if<float>(&it->second)) return *f;
  return fallback;
}

void Prefs::SetFloat(const std::string& key, float value) {
  values_[key] = value;
  dirty_ = true;
}

int Prefs::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* i = std::get_if<int>(&it->second)) return *i;
  return fallback;
}

void Prefs::SetInt(const std::string& key, int value) {
  values_[key] = value;
  dirty_ = true;
}

bool Prefs::Save() {
  if (!dirty_) return true;
  // Starts as an object because a default json is null, which Load would reject after saving an
  // empty store.
  nlohmann::json doc = nlohmann::json::object();
  for (auto& [key, value] : values_) {
    if (auto* s = std::get_if<std::string>(&value))
      doc[key] = {{"s", *s}};
    else if (auto* f = std::get_if<float>(&value))
      doc[key] = {{"f", *f}};
    else
      doc[key] = {{"i", std::get<int>(value)}};
  }
  auto saved = WriteFileAtomically(file_, doc.dump(1), kOwnerOnly);
  if (!saved) {
    Log::Warning(Cat("preferences not saved: ", saved.error()));
    return false;
  }
  // Cleared only after a successful write, so a failed Save is tried again by the next call.
  dirty_ = false;
  return true;
}

}  // namespace engine
