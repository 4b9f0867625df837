#pragma once
// Builds a bundle archive (format: BundleFormat.h) from files in memory or a content folder.
//
//   BundleWriter w;
//   w.Add("bg_school", "sprite", "bg/school.png", pngBytes);
//   std::string bytes = w.Finish();  // empty on failure, see Error()
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/bundle/Manifest.h"

namespace engine {

class BundleWriter {
 public:
  // Adds an asset with its file. Refused (false, see Error()) for an empty name, an unknown
  // kind, an unsafe or reserved file name, a name already added, a file name already added with
  // other bytes, a file beyond the size limits, or a sprite or audio file that does not decode.
  bool Add(std::string name, std::string kind, std::string fileName, std::string bytes,
           AssetOptions options = {});

  // Adds the assets of a content folder. With a "bundle.json" (same shape as the manifest,
  // "file" relative to the folder) exactly the assets it lists; without one, every file below
  // the folder, except hidden ones, named by its file stem with the kind from its extension:
  // .png/.jpg/.jpeg sprite, .wav/.ogg audio, .txt text, .puppet.json puppet, .motion.json
  // motion, anything else bytes.
  bool AddFolder(const std::filesystem::path& folder);

  size_t AssetCount() const { return assets_.size(); }
  // Why the last refused call failed.
  const std::string& Error() const { return error_; }

  // The archive bytes. Empty if anything was refused before, or writing failed.
  std::string Finish();

 private:
  struct File {
    std::string name, bytes;
  };

  bool Fail(std::string text);

  std::vector<ManifestEntry> assets_;
  std::vector<File> files_;
  std::uint64_t totalBytes_ = 0;
  std::string error_;
  bool refused_ = false;
};

}  // namespace engine
