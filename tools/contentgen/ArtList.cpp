/*
 * Turns pictures.json, sounds.json and bundles.json into one checked ArtList. Recipes are parsed
 * first, because bundle and loose-file entries only name assets and are checked against the parsed
 * pictures and sounds. Small typed getters read the fields and fall back to a default when a key
 * is absent or has the wrong type. Problems are gathered in one error list instead of stopping at
 * the first, and the art list is handed out only when there are none.
 */
#include "tools/contentgen/ArtList.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Files.h"

namespace contentgen {
namespace {

using nlohmann::json;

std::optional<json> ReadJson(const std::string& path, std::vector<std::string>& errors) {
  auto text = engine::ReadFile(path);
  if (!text) {
    errors.push_back(path + ": cannot be read");
    return std::nullopt;
  }
  // With exceptions turned off, bad syntax comes back as a discarded value, which has to be tested
  // before use.
  json value = json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) {
    errors.push_back(path + ": not valid JSON");
    return std::nullopt;
  }
  return value;
}

// A JSON value that is not an object has no keys to find, so a recipe given as a bare number also
// ends up with the fallbacks.
std::string Str(const json& j, const char* key, std::string fallback = {}) {
  const auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Integer fields pass through float too, which holds whole numbers exactly up to 16777216.
float Num(const json& j, const char* key, float fallback) {
  const auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

bool Flag(const json& j, const char* key) {
  const auto it = j.find(key);
  return it != j.end() && it->is_boolean() && it->get<bool>();
}

std::vector<std::string> Strings(const json& j, const char* key) {
  std::vector<std::string> out;
  const auto it = j.find(key);
  if (it == j.end() || !it->is_array()) return out;
  for (const json& v : *it) {
    if (v.is_string()) out.push_back(v.get<std::string>());
  }
  return out;
}

FigureRecipe ParseFigure(const json& j) {
  FigureRecipe f;
  f.x = Num(j, "x", f.x);
  f.feet = Num(j, "feet", f.feet);
  f.scale = Num(j, "scale", f.scale);
  // The key is tested first because Color::Hex gives opaque black for text it cannot read, which
  // would overwrite the default colour.
  if (j.contains("coat")) f.coat = Color::Hex(Str(j, "coat"));
  if (j.contains("hair")) f.hair = Color::Hex(Str(j, "hair"));
  if (j.contains("skin")) f.skin = Color::Hex(Str(j, "skin"));
  f.hairstyle = Str(j, "hairstyle", f.hairstyle);
  f.hat = Str(j, "hat");
  f.dress = Flag(j, "dress");
  f.glasses = Flag(j, "glasses");
  f.facingLeft = Flag(j, "facingLeft");
  return f;
}

PictureRecipe ParsePicture(const std::string& name, const json& j) {
  PictureRecipe p;
  p.name = name;
  p.style = Str(j, "style", "scene");
  // Zero stands for "not given": RenderPicture then takes the default size of the style.
  p.width = static_cast<int>(Num(j, "width", 0));
  p.height = static_cast<int>(Num(j, "height", 0));
  // Position matters, since drawing picks colours by index. An unreadable string still holds its
  // slot as black, but an entry that is not a string is dropped and later ones move up.
  for (const std::string& c : Strings(j, "colors")) p.colors.push_back(Color::Hex(c));
  p.motifs = Strings(j, "motifs");
  if (const auto it = j.find("figures"); it != j.end() && it->is_array()) {
    for (const json& f : *it) p.figures.push_back(ParseFigure(f));
  }
  p.object = Str(j, "object");
  p.title = Str(j, "title");
  p.subtitle = Str(j, "subtitle");
  p.seed = static_cast<std::uint32_t>(Num(j, "seed", 0));
  return p;
}

SoundRecipe ParseSound(const std::string& name, const json& j) {
  SoundRecipe s;
  s.name = name;
  s.style = Str(j, "style", "effect");
  s.tempo = Num(j, "tempo", s.tempo);
  s.beatsPerBar = static_cast<int>(Num(j, "beatsPerBar", static_cast<float>(s.beatsPerBar)));
  s.bars = static_cast<int>(Num(j, "bars", static_cast<float>(s.bars)));
  s.root = Num(j, "root", s.root);
  s.minor = Flag(j, "minor");
  if (const auto it = j.find("progression"); it != j.end() && it->is_array()) {
    for (const json& d : *it) {
      // Only whole numbers are kept: 4 is taken, while 4.0 and "4" are skipped.
      if (d.is_number_integer()) s.progression.push_back(d.get<int>());
    }
  }
  s.lead = Str(j, "lead", s.lead);
  s.drums = Str(j, "drums");
  s.kind = Str(j, "kind");
  s.length = Num(j, "length", s.length);
  s.pitch = Num(j, "pitch", s.pitch);
  s.volume = Num(j, "volume", s.volume);
  s.seed = static_cast<std::uint32_t>(Num(j, "seed", 0));
  return s;
}

// The 6 is the length of the marker: "music/{name}.ogg" with "rain" becomes "music/rain.ogg". A
// pattern without the marker comes back unchanged.
std::string Expand(std::string pattern, const std::string& name) {
  for (std::size_t at; (at = pattern.find("{name}")) != std::string::npos;) {
    pattern.replace(at, 6, name);
  }
  return pattern;
}

}  // namespace

ArtListResult LoadArtList(const std::string& dir) {
  ArtListResult result;
  std::vector<std::string>& errors = result.errors;
  const auto pictures = ReadJson(dir + "/pictures.json", errors);
  const auto sounds = ReadJson(dir + "/sounds.json", errors);
  const auto bundles = ReadJson(dir + "/bundles.json", errors);
  // Tested only after all three reads, so one run reports each unreadable file.
  if (!pictures || !sounds || !bundles) return result;

  ArtList list;
  if (const auto it = pictures->find("pictures"); it != pictures->end() && it->is_object()) {
    for (const auto& [name, recipe] : it->items())
      list.pictures.emplace(name, ParsePicture(name, recipe));
  } else {
    errors.push_back(dir + "/pictures.json: no \"pictures\" object");
  }
  if (const auto it = sounds->find("sounds"); it != sounds->end() && it->is_object()) {
    for (const auto& [name, recipe] : it->items())
      list.sounds.emplace(name, ParseSound(name, recipe));
  } else {
    errors.push_back(dir + "/sounds.json: no \"sounds\" object");
  }

  const std::string bundlesFile = dir + "/bundles.json";
  const auto bundlesIt = bundles->find("bundles");
  if (bundlesIt != bundles->end() && bundlesIt->is_object()) {
    const json& b = *bundlesIt;
    list.bundleFolders = Strings(b, "folders");
    if (const auto eps = b.find("episodes"); eps != b.end() && eps->is_object()) {
      for (const auto& [folder, kinds] : eps->items()) {
        EpisodeBundles episode{folder, {}};
        for (const char* kind : kEpisodeKinds) {
          // All four kinds get an entry, empty if the file leaves one out; other keys are ignored.
          episode.assets[kind] = Strings(kinds, kind);
          const bool isPicture =
              std::string_view(kind) == "background" || std::string_view(kind) == "subimg";
          for (const std::string& name : episode.assets[kind]) {
            if (isPicture ? !list.pictures.contains(name) : !list.sounds.contains(name)) {
              errors.push_back(bundlesFile + ": " + folder + " " + kind + " names unknown " +
                               (isPicture ? "picture " : "sound ") + name);
            }
          }
        }
        list.episodes.push_back(std::move(episode));
      }
    }
  } else {
    errors.push_back(bundlesFile + ": no \"bundles\" object");
  }
  // "files" sits beside "bundles" at the top level and may be absent without an error.
  if (const auto files = bundles->find("files"); files != bundles->end() && files->is_array()) {
    for (const json& group : *files) {
      const std::string to = Str(group, "to"), from = Str(group, "from", "{name}");
      for (const std::string& name : Strings(group, "names")) {
        LooseFile file{Expand(to, name), Expand(from, name), {}};
        // The name is first taken as a picture. If only a sound has it, the swap moves it into the
        // still empty sound field. A name found in both maps counts as a picture.
        if (!list.pictures.contains(file.picture)) {
          if (list.sounds.contains(file.picture))
            std::swap(file.picture, file.sound);
          else
            errors.push_back(bundlesFile + ": " + file.to + " names unknown picture " +
                             file.picture);
        }
        list.files.push_back(std::move(file));
      }
    }
  }
  // Entries with unknown names were added above too, but a single error keeps the whole list back.
  if (errors.empty()) result.list = std::move(list);
  return result;
}

}  // namespace contentgen
