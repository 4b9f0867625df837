#pragma once
// The key-value preference store: strings, floats and ints in one JSON file.
// Save writes a temp file, syncs it and renames it over the old one, so a crash mid-save
// leaves the old or the new file. A corrupt file reads as empty and is kept aside.
#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace engine {

class Prefs {
 public:
  explicit Prefs(std::filesystem::path file);

  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  void SetString(const std::string& key, std::string value);
  float GetFloat(const std::string& key, float fallback = 0) const;
  void SetFloat(const std::string& key, float value);
  int GetInt(const std::string& key, int fallback = 0) const;
  void SetInt(const std::string& key, int value);

  // Writes the store if it changed since the last save. False if writing failed.
  bool Save();
  const std::filesystem::path& file() const { return file_; }

 private:
  using Value = std::variant<std::string, float, int>;
  void Load();

  std::filesystem::path file_;
  std::map<std::string, Value> values_;
  bool dirty_ = false;
};

}  // namespace engine
