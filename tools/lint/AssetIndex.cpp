#include "tools/lint/AssetIndex.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/bundle/Bundle.h"
#include "engine/bundle/Manifest.h"
#include "engine/puppet/ModelParser.h"

namespace lint {
namespace fs = std::filesystem;

std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

namespace {

// Either a packed bundle or a source folder; the source folder keeps its files on disk.
struct OpenedBundle {
  std::shared_ptr<engine::Bundle> packed;
  std::vector<engine::ManifestEntry> entries;  // source folder only
  fs::path folder;
};

std::optional<OpenedBundle> Open(const std::string& path, std::string* error) {
  OpenedBundle opened;
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    const auto text = ReadFile(fs::path(path) / "bundle.json");
    if (!text) {
      if (error) *error = path + ": no bundle.json";
      return std::nullopt;
    }
    auto entries = engine::ParseManifest(*text, /*formatOptional=*/true, error);
    if (!entries) return std::nullopt;
    opened.entries = std::move(*entries);
    opened.folder = path;
    return opened;
  }
  auto bytes = ReadFile(path);
  if (!bytes) {
    if (error) *error = path + ": missing";
    return std::nullopt;
  }
  std::string why;
  opened.packed = engine::Bundle::FromBytes(std::move(*bytes), &why);
  if (!opened.packed) {
    if (error) *error = path + ": " + why;
    return std::nullopt;
  }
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

std::optional<std::string> Bytes(const OpenedBundle& b, const std::string& name) {
  if (b.packed) return b.packed->LoadBytes(name);
  for (const auto& e : b.entries) {
    if (e.name == name) return ReadFile(b.folder / e.file);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::set<std::string>> BundleAssetNames(const std::string& path,
                                                      const std::string& kind, std::string* error) {
  const auto opened = Open(path, error);
  if (!opened) return std::nullopt;
  return Names(*opened, kind);
}

EpisodeAssets ReadEpisodeAssets(const std::string& assetsDir, const std::string& folder,
                                std::vector<std::string>* errors) {
  EpisodeAssets assets;
  const auto read = [&](const char* suffix,
                        const char* kind) -> std::optional<std::set<std::string>> {
    std::string error;
    auto names =
        BundleAssetNames((fs::path(assetsDir) / folder / (folder + suffix)).string(), kind, &error);
    if (!names && errors) errors->push_back(error);
    return names;
  };
  assets.backgrounds = read("-background", "sprite");
  assets.subImages = read("-subimg", "sprite");
  assets.music = read("-backsound", "audio");
  assets.effects = read("-effectsound", "audio");
  return assets;
}

std::optional<PuppetInfo> ReadPuppet(const std::string& modelBundle,
                                     const std::string& motionBundle, const std::string& modelName,
                                     std::string* error) {
  const auto model = Open(modelBundle, error);
  if (!model) return std::nullopt;
  const auto motions = Open(motionBundle, error);
  if (!motions) return std::nullopt;
  PuppetInfo info;
  info.motions = Names(*motions, "motion");
  const auto text = Bytes(*model, modelName);
  if (!text) {
    if (error) *error = modelBundle + ": no model \"" + modelName + "\"";
    return std::nullopt;
  }
  // Only the parameter ids matter here, so every texture is a stand-in pixel.
  const auto pixel = engine::MakePicture(1, 1, {0, 0, 0, 0});
  std::string why;
  const auto data = engine::puppet::ParseModel(
      *text, [&](std::string_view) { return pixel; }, &why);
  if (!data) {
    if (error) *error = modelBundle + ": model \"" + modelName + "\": " + why;
    return std::nullopt;
  }
  for (const auto& p : data->parameters) {
    info.parameters.insert(p.id);
    info.parameters.insert(p.aliases.begin(), p.aliases.end());
  }
  return info;
}

std::set<std::string> BuiltInMotionNames(const std::set<std::string>& clipNames) {
  std::set<std::string> out;
  for (const std::string& name : clipNames) {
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
    std::string error;
    auto info =
        ReadPuppet((dir / name).string(), (dir / (name + "_motion")).string(), name, &error);
    if (info) {
      puppets.emplace(std::string(1, static_cast<char>(letter - 'a' + 'A')), std::move(*info));
    } else if (errors) {
      errors->push_back(error);
    }
  }
  return puppets;
}

}  // namespace lint
