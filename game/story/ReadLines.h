#pragma once
// The lines a player has read on this device, per episode and language, kept as merged ranges
// of line numbers in one small file (so it never grows with every line passed), replaced whole
// and atomically on each change.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace game {

struct LineRange {
  int first = 0, last = 0;  // both read
  bool operator==(const LineRange&) const = default;
};

class ReadLines {
 public:
  // The file read at once; a missing or unreadable file is an empty record (logged when it
  // cannot be parsed, and replaced by the next change).
  explicit ReadLines(std::filesystem::path file);

  // "main/1/2/en": the key of one episode in one language.
  static std::string EpisodeKey(const std::string& story, const std::string& ch,
                                const std::string& ep, const std::string& lang);

  bool Contains(const std::string& episode, int line) const;
  // Marks the line read; true (and the file written) when it was not.
  bool Add(const std::string& episode, int line);
  const std::vector<LineRange>& Ranges(const std::string& episode) const;
  const std::filesystem::path& file() const { return file_; }

 private:
  void Save() const;

  std::filesystem::path file_;
  std::map<std::string, std::vector<LineRange>> episodes_;  // ranges sorted, apart
};

}  // namespace game
