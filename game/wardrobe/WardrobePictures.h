#pragma once
// The wardrobe's thumbnails ("myvell/" + id + ".png" on the asset server) and backgrounds
// ("myvell/bg/" + id + ".png"), kept on disk for good in the data folder's "Thumb" and "BG"
// folders (the lobby's picture cache: a file only once its bytes decode, and only under a name
// that stays inside the folder) and, for the visit, decoded in memory.
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Task.h"

namespace engine {
class App;
struct Sprite;
}  // namespace engine

namespace game {

enum class WardrobePicture { Thumbnail, Background };

class WardrobePictures {
 public:
  // Creates "Thumb" and "BG" in the data folder when they are missing.
  static void EnsureFolders(engine::App& app);
  // The download address of an id under the asset server base.
  static std::string Url(const std::string& assetBase, WardrobePicture kind, const std::string& id);

  // The picture of an id: from memory, from the disk cache, or downloaded (and then cached).
  // Null when it cannot be had (logged).
  engine::Task<std::shared_ptr<engine::Sprite>> Load(engine::App& app, std::string assetBase,
                                                     WardrobePicture kind, std::string id);

 private:
  std::map<std::pair<WardrobePicture, std::string>, std::shared_ptr<engine::Sprite>> memory_;
};

}  // namespace game
