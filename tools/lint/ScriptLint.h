#pragma once
// Checks one story script against the line grammar and, when they are known, the names its
// episode's bundles and the puppets hold.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace lint {

enum class Severity { Warning, Error };

struct Issue {
  int line = 0;  // 1-based; 0 for the script as a whole
  Severity severity = Severity::Error;
  std::string message;
};

// Asset names of one episode's four resource bundles. A kind whose bundle is unknown (nullopt)
// is not checked.
struct EpisodeAssets {
  std::optional<std::set<std::string>> backgrounds, subImages, music, effects;
};

// What a puppet offers: its motion clips and its parameter ids (costumes are parameters).
struct PuppetInfo {
  std::set<std::string> motions;
  std::set<std::string> parameters;
};

struct LintContext {
  std::string story;  // "prologue", "main", "side"; empty when unknown
  EpisodeAssets assets;
  // Puppets by name ("A".."E", "W"); a puppet missing here is not checked for motions or
  // costumes. puppetsKnown makes a missing character puppet (A to E) an error; "W" ships with
  // the app and is only checked when given.
  std::map<std::string, PuppetInfo> puppets;
  bool puppetsKnown = false;
  // Illustration names the route's gallery lists; nullopt = not checked.
  std::optional<std::set<std::string>> galleryIllustrations;
};

std::vector<Issue> LintScript(std::string_view content, const LintContext& context);

}  // namespace lint
