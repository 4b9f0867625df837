#pragma once
// The episode record of a script reply, cut into lines.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct EpisodeScript {
  std::string story;      // "prologue", "main" or "side"
  std::string character;  // route as decimal text
  std::string episode;
  std::string title;
  std::string content;             // the script text as sent
  std::vector<std::string> lines;  // content cut at every line feed, empty pieces kept
  // The last "일러스트@" line, whole, when the script has one.
  std::optional<std::string> illustrationLine;
};

// Cuts at line feeds only: a carriage return stays at the end of its line, and a text that
// ends with a line feed has an empty last line.
std::vector<std::string> SplitScriptLines(std::string_view content);

// The first record of "data"; nothing for a body that is not JSON, has no first record or
// lacks one of the members.
std::optional<EpisodeScript> ParseEpisodeScript(std::string_view body);

}  // namespace game
