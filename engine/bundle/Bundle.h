#pragma once
// An asset bundle opened from downloaded bytes (format: BundleFormat.h). Assets are read from
// the archive when asked for; a sprite or clip is shared while anyone holds it, so two loads
// give the same object, and by default is decoded again only after everyone let it go: a
// bundle kept for the whole run holds its compressed bytes, not every picture it gave out.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/media/AudioClip.h"
#include "engine/media/Geometry.h"
#include "engine/media/Sprite.h"

struct zip_source;
struct zip_error;

namespace engine {

struct AssetInfo {
  std::string name;
  std::string kind;
  std::string file;        // path inside the archive
  std::uint64_t size = 0;  // bytes of the file, unpacked
  Vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;
};

class Bundle {
 public:
  // An error saying why for anything that is not a well-formed bundle within the limits; never
  // a null bundle. The bytes are kept and read in place.
  static Result<std::shared_ptr<Bundle>> FromBytes(std::string bytes);
  // The same from a downloaded file, read in place as assets are asked for (never whole in
  // memory). The bundle owns the file: it is removed when the bundle goes, or at once when it
  // is no bundle.
  static Result<std::shared_ptr<Bundle>> FromFile(const std::filesystem::path& file);

  ~Bundle();
  Bundle(const Bundle&) = delete;
  Bundle& operator=(const Bundle&) = delete;

  // Names are matched exactly first, then ignoring ASCII case.
  bool Contains(std::string_view name) const;
  std::optional<std::string> Kind(std::string_view name) const;
  std::optional<AssetInfo> Info(std::string_view name) const;
  // Sorted; only assets of the given kind if one is given.
  std::vector<std::string> AssetNames(std::optional<std::string_view> kind = std::nullopt) const;

  // Each loader wants an asset of its kind and gives nothing for a missing one, another kind or
  // a file that does not decode.
  std::shared_ptr<Sprite> LoadSprite(std::string_view name);
  std::shared_ptr<AudioClip> LoadAudio(std::string_view name);
  std::optional<std::string> LoadText(std::string_view name);
  // The file of an asset of any kind, as stored (puppet and motion assets are read this way).
  std::optional<std::string> LoadBytes(std::string_view name);

  // How long the sprites and clips given out are kept: while someone holds them (the default),
  // or as long as the bundle is loaded (for pictures that every screen shows again).
  enum class Keep { WhileHeld, WhileLoaded };
  void SetKeep(Keep keep);

  // Closes the archive. Assets already taken stay valid; afterwards the bundle is empty.
  void Unload();
  bool IsLoaded() const { return archive_ != nullptr; }

 private:
  struct Archive;
  struct Asset {
    AssetInfo info;
    std::uint64_t index = 0;  // entry in the archive
  };

  Bundle();
  // Reads the archive's directory and manifest from an opened source.
  static Result<std::shared_ptr<Bundle>> Open(std::unique_ptr<Archive> archive, zip_source* source,
                                              zip_error& zipError);
  const Asset* Find(std::string_view name) const;
  std::optional<std::string> ReadEntry(const Asset& asset) const;

  std::unique_ptr<Archive> archive_;
  std::map<std::string, Asset, std::less<>> assets_;
  std::map<std::string, std::string, std::less<>> folded_;  // lower-case name -> name
  // A sprite's picture may outlive the sprite (a puppet keeps only the pictures).
  struct GivenSprite {
    std::weak_ptr<Sprite> sprite;
    std::weak_ptr<Picture> picture;
  };
  std::map<std::string, GivenSprite, std::less<>> sprites_;
  std::map<std::string, std::weak_ptr<AudioClip>, std::less<>> clips_;
  Keep keep_ = Keep::WhileHeld;
  std::vector<std::shared_ptr<const void>> kept_;  // what was given out, when kept while loaded
};

}  // namespace engine
