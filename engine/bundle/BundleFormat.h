#pragma once
// What bundle readers and writers agree on: the manifest's name, the asset kinds, the limits.
//
// A bundle is a zip archive holding "manifest.json" and the asset files:
//   {"format": 1,
//    "assets": {"<name>": {"kind": "sprite|audio|text|puppet|motion|bytes",
//                          "file": "<path in the archive>",
//                          "pivot": [x, y],   // sprites only, optional, default [0.5, 0.5]
//                          "ppu": 100}}}      // sprites only, optional, pixels per unit
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::string_view kManifestFile = "manifest.json";
inline constexpr int kBundleFormat = 1;

inline constexpr std::string_view kKindSprite = "sprite";
inline constexpr std::string_view kKindAudio = "audio";
inline constexpr std::string_view kKindText = "text";
inline constexpr std::string_view kKindPuppet = "puppet";
inline constexpr std::string_view kKindMotion = "motion";
inline constexpr std::string_view kKindBytes = "bytes";
inline constexpr std::array<std::string_view, 6> kAssetKinds = {
    kKindSprite, kKindAudio, kKindText, kKindPuppet, kKindMotion, kKindBytes};

// Archives come from the network: anything beyond these is refused before it is inflated.
inline constexpr std::uint64_t kMaxBundleEntryBytes = 64ull << 20;
inline constexpr std::uint64_t kMaxBundleTotalBytes = 256ull << 20;
inline constexpr std::uint64_t kMaxBundleEntries = 65536;

bool IsAssetKind(std::string_view kind);

// A path inside an archive that stays inside it wherever it is unpacked: relative, '/'-separated,
// no empty, "." or ".." parts, no backslashes, drive letters or control characters.
bool IsSafeEntryPath(std::string_view path);

// ASCII letters folded to lower case: names and extensions match regardless of case.
std::string FoldCase(std::string_view text);

}  // namespace engine
