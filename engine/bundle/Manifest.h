#pragma once
// Reading and writing the asset list of a bundle ("manifest.json", and a content folder's
// "bundle.json", which has the same shape).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/media/Geometry.h"

namespace engine {

struct AssetOptions {
  std::optional<Vec2> pivot;           // "pivot": [x, y]
  std::optional<float> pixelsPerUnit;  // "ppu"
};

struct ManifestEntry {
  std::string name;
  std::string kind;
  std::string file;
  AssetOptions options;
};

// The assets listed in the text, sorted by name. nullopt with the reason in *error for text
// that is not a manifest: not JSON, a "format" other than 1 (a missing one too, unless
// formatOptional), an unknown kind, an unsafe file path, a malformed pivot or ppu.
std::optional<std::vector<ManifestEntry>> ParseManifest(std::string_view text, bool formatOptional,
                                                        std::string* error);

std::string WriteManifest(const std::vector<ManifestEntry>& entries);

}  // namespace engine
