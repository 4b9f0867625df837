/*
 * Turns bundles on disk into plain sets of names that scripts can be checked against. Open hides
 * whether a path is a packed bundle or a source folder, and Names and Bytes then answer from
 * whichever form was found. ReadEpisodeAssets and ReadPuppets build the paths from the folder
 * layout and gather errors as they go, so one unreadable bundle does not stop the others from
 * being read. Nothing is cached here: each call opens its bundles again.
 */
#include "tools/lint/AssetIndex.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/bundle/Bundle.h"
#include "engine/bundle/Manifest.h"
#include "engine/core/Files.h"
#include "engine/puppet/ModelParser.h"

namespace lint {
namespace fs = std::filesystem;

namespace {

// Either a packed bundle or a source folder; the source folder keeps its files on disk.
struct OpenedBundle {
  // Null for a source folder; Names and Bytes test this pointer to tell the two forms apart.
  std::shared_ptr<engine::Bundle> packed;
  std::vector<engine::ManifestEntry> entries;  // source folder only
  fs::path folder;
};

engine::Result<OpenedBundle> Open(const std::string& path) {
  OpenedBundle opened;
  std::error_code ec;
  // With the error code overload a path that does not exist is simply no directory, so it falls
  // through to the file branch and is reported as missing.
  if (fs::is_directory(path, ec)) {
    const auto text = engine::ReadFile(fs::path(path) / "bundle.json");
    if (!text) return engine::Error(path + ": no bundle.json");
    auto entries = engine::ParseManifest(*text, engine::FormatField::Optional);
    if (!entries) return engine::Error(entries.error());
    opened.entries = std::move(*entries);
    opened.folder = path;
    return opened;
  }
  auto bytes = engine::ReadFile(path);
  if (!bytes) return engine::Error(path + ": missing");
  auto packed = engine::Bundle::FromBytes(std::move(*bytes));
  if (!packed) return engine::Error(path + ": " + packed.error());
  opened.packed = *packed;
  return opened;
}

std::set<std::string> Names(const OpenedBundle& b, const std::string& kind) {
  std::set<std::string> out;
  if (b.packed) {
    for (std::string& n : b.packed->AssetNames(kind)) out.insert(std::move(n));
  } else {
    for (const auto& e : b.entries) {
      if (e.kind == kind) out.insert(e.name);
    }
  }
  return out;
}

// Looks the asset up by name alone, whatever its kind. An unknown name and a listed file that
// cannot be read both give nullopt.
std::optional<std::string> Bytes(const OpenedBundle& b, const std::string& name) {
  if (b.packed) return b.packed->LoadBytes(name);
  for (const auto& e : b.entries) {
    if (e.name != name) continue;
    auto bytes = engine::ReadFile(b.folder / e.file);
    if (!bytes) return std::nullopt;
    return std::move(*bytes);
  }
  return std::nullopt;
}

}  // namespace

engine::Result<std::set<std::string>> BundleAssetNames(const std::string& path,
                                                       const std::string& kind) {
  const auto opened = Open(path);
  if (!opened) return engine::Error(opened.error());
  return Names(*opened, kind);
}

EpisodeAssets ReadEpisodeAssets(const std::string& assetsDir, const std::string& folder,
                                std::vector<std::string>* errors) {
  EpisodeAssets assets;
  const auto read = [&](const char* suffix,
                        const char* kind) -> std::optional<std::set<std::string>> {
    // The folder name appears twice in the path: "m-1-2" with "-subimg" gives
    // assetsDir/m-1-2/m-1-2-subimg.
    auto names =
        BundleAssetNames((fs::path(assetsDir) / folder / (folder + suffix)).string(), kind);
    if (!names) {
      if (errors) errors->push_back(names.error());
      // Not the same as an empty set: nullopt switches the name check off, while an empty set
      // would make each name used in the script an error.
      return std::nullopt;
    }
    return std::move(*names);
  };
  assets.backgrounds = read("-background", "sprite");
  assets.subImages = read("-subimg", "sprite");
  assets.music = read("-backsound", "audio");
  assets.effects = read("-effectsound", "audio");
  return assets;
}

engine::Result<PuppetInfo> ReadPuppet(const std::string& modelBundle,
                                      const std::string& motionBundle,
                                      const std::string& modelName) {
  const auto model = Open(modelBundle);
  if (!model) return engine::Error(model.error());
  const auto motions = Open(motionBundle);
  if (!motions) return engine::Error(motions.error());
  PuppetInfo info;
  info.motions = Names(*motions, "motion");
  const auto text = Bytes(*model, modelName);
  if (!text) return engine::Error(modelBundle + ": no model \"" + modelName + "\"");
  // Only the parameter ids matter here, so every texture is a stand-in pixel.
  auto pixel = engine::MakePicture(1, 1, {0, 0, 0, 0});
  // The callback hands out the same pixel for whatever texture the model asks for, so no image has
  // to be found or decoded.
  const auto data = engine::puppet::ParseModel(*text, [&](std::string_view) { return pixel; });
  if (!data) {
    return engine::Error(modelBundle + ": model \"" + modelName + "\": " + data.error());
  }
  for (const auto& p : (*data)->parameters) {
    info.parameters.insert(p.id);
    // Aliases count as parameters in their own right, so a costume lookup succeeds under either
    // name.
    info.parameters.insert(p.aliases.begin(), p.aliases.end());
  }
  return info;
}

std::set<std::string> BuiltInMotionNames(const std::set<std::string>& clipNames) {
  std::set<std::string> out;
  for (const std::string& name : clipNames) {
    // rfind with position 0 matches only at the start: "W/smile" becomes "smile", and a name
    // without the prefix is kept as it is.
    out.insert(name.rfind("W/", 0) == 0 ? name.substr(2) : name);
  }
  return out;
}

std::map<std::string, PuppetInfo> ReadPuppets(const std::string& assetsDir,
                                              std::vector<std::string>* errors) {
  std::map<std::string, PuppetInfo> puppets;
  for (char letter = 'a'; letter <= 'e'; ++letter) {
    const std::string name(1, letter);
    const fs::path dir = fs::path(assetsDir) / "puppet_new";
    auto info = ReadPuppet((dir / name).string(), (dir / (name + "_motion")).string(), name);
    if (info) {
      // Files use the lower case letter, scripts the upper case one: 'b' - 'a' + 'A' is 'B', so
      // puppet_new/b and puppet_new/b_motion are stored under "B".
      puppets.emplace(std::string(1, static_cast<char>(letter - 'a' + 'A')), std::move(*info));
    } else if (errors) {
      errors->push_back(info.error());
    }
  }
  return puppets;
}

}  // namespace lint
