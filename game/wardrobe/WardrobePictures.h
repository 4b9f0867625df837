#pragma once
// The wardrobe's thumbnails ("myvell/" + id + ".png" on the asset server) and backgrounds
// ("myvell/bg/" + id + ".png"), kept on disk for good in the data folder's "Thumb" and "BG"
// folders and, for the visit, decoded in memory. A picture is written to the disk cache only
// once its bytes decode, and only under an id that can name a file of that folder.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Task.h"

namespace engine {
class App;
struct Sprite;
}  // namespace engine

namespace game {

enum class WardrobePicture { Thumbnail, Background };

class WardrobePictures {
 public:
  // Empty folder: no disk cache (every picture is downloaded).
  explicit WardrobePictures(std::filesystem::path dataFolder = {});

  // Creates "Thumb" and "BG" when they are missing.
  void EnsureFolders() const;
  // The cache file of an id; nothing when the id cannot name a file there.
  std::optional<std::filesystem::path> CacheFile(WardrobePicture kind, const std::string& id) const;
  // The download address of an id under the asset server base.
  static std::string Url(const std::string& assetBase, WardrobePicture kind, const std::string& id);

  // The picture of an id: from memory, from the disk cache, or downloaded (and then cached).
  // Null when it cannot be had (logged).
  engine::Task<std::shared_ptr<engine::Sprite>> Load(engine::App& app, std::string assetBase,
                                                     WardrobePicture kind, std::string id);

 private:
  std::shared_ptr<engine::Sprite> FromDisk(const std::filesystem::path& file) const;
  void Store(const std::filesystem::path& file, const std::string& bytes) const;

  std::filesystem::path dataFolder_;
  std::map<std::pair<WardrobePicture, std::string>, std::shared_ptr<engine::Sprite>> memory_;
};

}  // namespace game
