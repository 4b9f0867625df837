#include "tools/lint/ContentLint.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/core/BoundedInt.h"
#include "engine/core/Files.h"
#include "rules/GameRules.h"
#include "rules/StoryKind.h"
#include "tools/lint/AssetIndex.h"

namespace lint {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Accepts ASCII digits only, so a sign, a blank or an empty string fails.
bool IsNumber(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A data value that may be a JSON number or a decimal string.
std::string AsText(const json& v) {
  // Both forms give the same text: 3 and "3" become "3", so keys built from either compare equal.
  // Anything else, such as null or a fraction, gives an empty string.
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_integer()) return std::to_string(v.get<long long>());
  return {};
}

// Only true and the exact string "true" count; 1, "1" or "True" do not.
bool AsFlag(const json& v) {
  return (v.is_boolean() && v.get<bool>()) || (v.is_string() && v.get<std::string>() == "true");
}

// An empty result covers both a missing file and a broken one, but only the broken one adds an
// issue.
std::optional<json> ReadJson(const fs::path& path, std::vector<FileIssue>& out,
                             const std::string& name) {
  const auto text = engine::ReadFile(path);
  if (!text) return std::nullopt;  // a missing data file means "empty"
  // With exceptions turned off, a syntax error comes back as a discarded value, which has to be
  // tested before use.
  json value = json::parse(*text, nullptr, false);
  if (value.is_discarded()) {
    out.push_back({name, {0, Severity::Error, "not valid JSON"}});
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<ScriptPlace> PlaceOfScript(const std::string& relativePath) {
  const fs::path path(relativePath);
  std::vector<std::string> parts;
  for (const auto& p : path) parts.push_back(p.string());
  // Exactly four parts are allowed, so a script in a deeper or shallower folder is refused.
  if (parts.size() != 4 || parts[0] != "scripts") return std::nullopt;
  ScriptPlace place;
  place.story = parts[1];
  place.character = parts[2];
  std::string file = parts[3];
  // At least one character must stand before ".txt".
  if (file.size() < 5 || file.substr(file.size() - 4) != ".txt") return std::nullopt;
  file.resize(file.size() - 4);
  // The suffixes come off from the right: "2.en.test.txt" becomes "2.en.test", then "2.en" with
  // tester set, then episode "2" and language "en". ".test" has to go before the first dot is
  // searched, or it would end up in the language.
  if (file.size() > 5 && file.substr(file.size() - 5) == ".test") {
    place.tester = true;
    file.resize(file.size() - 5);
  }
  const std::size_t dot = file.find('.');
  place.episode = file.substr(0, dot);
  if (dot != std::string::npos) place.language = file.substr(dot + 1);
  if (!IsNumber(place.character) || !IsNumber(place.episode)) return std::nullopt;
  // The server answers routes 0..kRoutes and episodes 0..kMaxEpisode only.
  const auto blanks = engine::Blanks::Refused;
  if (!engine::ParseBoundedInt(place.character, 0, rules::kRoutes, blanks) ||
      !engine::ParseBoundedInt(place.episode, 0, rules::kMaxEpisode, blanks))
    return std::nullopt;
  // The story name is resolved last; one that has no kind has no asset folder either, so the path
  // is refused.
  const auto kind = rules::StoryKindNamed(place.story);
  if (!kind) return std::nullopt;
  place.folder = rules::EpisodeFolder(*kind, place.character, place.episode);
  return place;
}

// Issues come out in a fixed order: data files, the W motions, scripts by path, then keys without
// a script.
std::vector<FileIssue> LintContent(const ContentLintOptions& options) {
  std::vector<FileIssue> out;
  const fs::path root(options.root);
  const fs::path assetRoot =
      options.assetRoot.empty() ? root / "asset" : fs::path(options.assetRoot);
  std::error_code ec;
  // Without an asset tree the scripts are still linted, but no episode bundles or puppets are
  // loaded for them.
  const bool haveAssets = fs::is_directory(assetRoot, ec);

  // Gallery: the illustrations each route may unlock.
  std::map<std::string, std::set<std::string>> gallery;
  if (const auto g = ReadJson(root / "data/gallery.json", out, "data/gallery.json");
      g && g->is_object()) {
    for (const auto& [route, cells] : g->items()) {
      if (!cells.is_array()) continue;
      for (const json& cell : cells) {
        if (cell.is_object() && cell.contains("illust"))
          gallery[route].insert(AsText(cell["illust"]));
      }
    }
  }
  // Episodes the server lists, and the side stories the wardrobe can open.
  std::set<std::string> listed, sideItems;
  if (const auto e = ReadJson(root / "data/episodes.json", out, "data/episodes.json");
      e && e->is_array()) {
    for (const json& r : *e) {
      if (!r.is_object()) continue;
      // A missing field becomes an empty part of the key. No script can have such a key, so the
      // record is reported in the pass over the listed keys below.
      listed.insert(AsText(r.value("story", json())) + "/" + AsText(r.value("character", json())) +
                    "/" + AsText(r.value("episode", json())));
    }
  }
  if (const auto m = ReadJson(root / "data/myvell.json", out, "data/myvell.json");
      m && m->is_object()) {
    for (const auto& [ch, categories] : m->items()) {
      if (!categories.is_object()) continue;
      for (const auto& [category, items] : categories.items()) {
        if (!items.is_array()) continue;
        for (const json& item : items) {
          if (!item.is_object() || !AsFlag(item.value("isStory", json()))) continue;
          const std::string id = AsText(item.value("item", json()));
          // The episode is the text between the first two underscores: under character "2", the id
          // "x_3_1" gives "side/2/3". Ids with fewer than two underscores are passed over.
          const std::size_t a = id.find('_'), b = id.find('_', a + 1);
          if (a != std::string::npos && b != std::string::npos) {
            sideItems.insert("side/" + ch + "/" + id.substr(a + 1, b - a - 1));
          }
        }
      }
    }
  }

  // Puppets, read once per asset folder.
  std::map<std::string, std::map<std::string, PuppetInfo>> puppets;
  // False when some puppet of the folder could not be read; the linter then doesn't blame a script
  // for using a puppet that is missing here.
  std::map<std::string, bool> puppetsComplete;
  std::optional<PuppetInfo> w;
  if (!options.wMotions.empty()) {
    auto names = BundleAssetNames(options.wMotions, "motion");
    if (names)
      w = PuppetInfo{BuiltInMotionNames(*names), {}};
    else
      out.push_back({options.wMotions, {0, Severity::Error, names.error()}});
  }

  std::vector<fs::path> scripts;
  if (fs::is_directory(root / "scripts", ec)) {
    for (const auto& entry : fs::recursive_directory_iterator(root / "scripts", ec)) {
      if (entry.is_regular_file()) scripts.push_back(entry.path());
    }
  }
  // Directory iteration has no set order; sorting keeps the report the same from run to run.
  std::sort(scripts.begin(), scripts.end());
  std::set<std::string> haveScript;
  for (const fs::path& path : scripts) {
    // The generic form uses forward slashes on every platform, so reported paths look alike
    // everywhere.
    const std::string rel = fs::relative(path, root, ec).generic_string();
    const auto place = PlaceOfScript(rel);
    if (!place) {
      out.push_back({rel,
                     {0, Severity::Error,
                      "not a script path the server answers: "
                      "scripts/<prologue|main|side>/<character>/<episode>[.<lang>][.test].txt"}});
      continue;
    }
    const std::string key = place->story + "/" + place->character + "/" + place->episode;
    // Translations and tester scripts don't count: an episode that has only "2.en.txt" is still
    // reported as having no Korean script.
    if (place->language.empty() && !place->tester) haveScript.insert(key);
    LintContext ctx;
    ctx.story = place->story;
    if (haveAssets) {
      // Tester scripts are checked against their own asset tree, so puppets are cached by folder
      // and their errors are reported once per folder rather than once per script.
      const std::string folder = (assetRoot / (place->tester ? "assets_test" : "assets")).string();
      std::vector<std::string> errors;
      ctx.assets = ReadEpisodeAssets(folder, place->folder, &errors);
      for (const std::string& e : errors) out.push_back({rel, {0, Severity::Error, "bundle " + e}});
      if (!puppets.contains(folder)) {
        std::vector<std::string> puppetErrors;
        puppets[folder] = ReadPuppets(folder, &puppetErrors);
        puppetsComplete[folder] = puppetErrors.empty();
        for (const std::string& e : puppetErrors)
          out.push_back({"puppet_new", {0, Severity::Error, e}});
      }
      ctx.puppets = puppets[folder];
      ctx.puppetsKnown = puppetsComplete[folder];
    }
    // Has to follow the assignment of the folder's puppets, which would otherwise replace the map
    // and drop W.
    if (w) ctx.puppets["W"] = *w;
    // A route without gallery data gets an empty set, not an unknown one, so each illustration its
    // scripts name is reported.
    ctx.galleryIllustrations = gallery[place->character];
    const auto text = engine::ReadFile(path);
    if (!text) {
      out.push_back({rel, {0, Severity::Error, "cannot be read"}});
      continue;
    }
    for (Issue& issue : LintScript(*text, ctx)) out.push_back({rel, std::move(issue)});
    if (!listed.contains(key)) {
      out.push_back(
          {rel,
           {0, Severity::Warning, "no record in data/episodes.json: the episode has no title"}});
    }
    if (place->story == "side" && !sideItems.contains(key)) {
      out.push_back(
          {rel, {0, Severity::Warning, "no wardrobe item with isStory opens this side story"}});
    }
  }
  for (const std::string& key : listed) {
    if (!haveScript.contains(key)) {
      out.push_back({"data/episodes.json",
                     {0, Severity::Error, key + " is listed but has no Korean script"}});
    }
  }
  // The reverse of the isStory warning above: here the wardrobe names a side story that no Korean
  // script provides.
  for (const std::string& key : sideItems) {
    if (!haveScript.contains(key)) {
      out.push_back(
          {"data/myvell.json",
           {0, Severity::Error, "an isStory item opens " + key + ", which has no script"}});
    }
  }
  return out;
}

}  // namespace lint
