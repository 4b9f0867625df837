#pragma once
// Reading and writing the asset list of a bundle ("manifest.json", and a content folder's
// "bundle.json", which has the same shape).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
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

// Whether the text must say "format": 1 (a bundle's manifest.json) or may leave it out (a content
// folder's bundle.json).
enum class FormatField { Required, Optional };

// The assets listed in the text, sorted by name; an error saying why for text that is not a
// manifest: not JSON, a "format" other than 1 (a missing one too, unless optional), an unknown
// kind, an unsafe file path, a malformed pivot or ppu.
Result<std::vector<ManifestEntry>> ParseManifest(std::string_view text, FormatField format);

std::string WriteManifest(const std::vector<ManifestEntry>& entries);

}  // namespace engine
