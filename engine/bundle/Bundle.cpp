/*
 * Opens a zip archive held in memory or in a file, checks it against size and path limits, and
 * hands out its assets by name as sprites, audio clips, text or raw bytes. FromBytes and FromFile
 * each build a zip source and pass it to Open, which vets the entries, reads the manifest and
 * fills the name tables. Asset data stays packed until a Load call, which looks the name up with
 * Find and inflates that one entry through ReadEntry. Sprites and clips are remembered by weak
 * reference, and keep_ decides whether the bundle also holds them alive itself.
 */
#include "engine/bundle/Bundle.h"

#include <zip.h>

#include <cctype>

#include "engine/bundle/BundleFormat.h"
#include "engine/bundle/Manifest.h"
#include "engine/media/Picture.h"

namespace engine {

namespace {

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  out += text;
  out += '"';
  return out;
}

// The message belongs to the error, so it is copied before zip_error_fini releases it. This ends
// the error's life: call it once per error.
std::string ZipErrorText(zip_error_t* error) {
  std::string text = zip_error_strerror(error);
  zip_error_fini(error);
  return text;
}

// Reads one entry completely, refusing one that holds more or less than its declared size or
// fails its checksum. At most size + 1 bytes are ever inflated.
std::optional<std::string> ReadZipEntry(zip_t* zip, std::uint64_t index, std::uint64_t size) {
  // Comes before the buffer is allocated, so a huge declared size cannot force a huge allocation.
  if (size > kMaxBundleEntryBytes) return std::nullopt;
  zip_file_t* file = zip_fopen_index(zip, index, 0);
  if (file == nullptr) return std::nullopt;
  std::string data(static_cast<size_t>(size), '\0');
  std::uint64_t done = 0;
  bool ok = true;
  while (done < size) {
    // One call may deliver only part of the data, hence the loop. Zero here means the entry ended
    // before its declared size, which counts as a failure just like a read error.
    const zip_int64_t n = zip_fread(file, data.data() + done, size - done);
    if (n <= 0) {
      ok = false;
      break;
    }
    done += static_cast<std::uint64_t>(n);
  }
  if (ok) {
    // Reading past the end makes libzip check the CRC, and shows data beyond the declared size.
    char extra = 0;
    // This also runs for an empty entry, where the loop above is skipped. With a declared size of
    // 10, an eleventh byte makes the result 1 and the entry is refused.
    ok = zip_fread(file, &extra, 1) == 0;
  }
  zip_fclose(file);
  if (!ok) return std::nullopt;
  return data;
}

}  // namespace

// Owns the open zip together with whatever it reads from. The destructor body runs before the
// members are destroyed, so the zip is closed while its bytes still exist, and before its file is
// removed.
struct Bundle::Archive {
  std::string bytes;           // the buffer the zip source reads in place, or
  std::filesystem::path file;  // the downloaded file it reads, removed with the archive
  zip_t* zip = nullptr;
  ~Archive() {
    if (zip != nullptr) zip_discard(zip);
    std::error_code ec;
    if (!file.empty()) std::filesystem::remove(file, ec);
  }
};

// Both are defined here, where Archive is a complete type, because destroying the pointer to it
// needs the full definition.
Bundle::Bundle() = default;
Bundle::~Bundle() = default;

Result<std::shared_ptr<Bundle>> Bundle::FromBytes(std::string bytes) {
  auto fail = [](std::string text) { return Error(std::move(text)); };
  if (bytes.empty()) return fail("not a zip archive: no bytes");
  if (bytes.size() > kMaxBundleTotalBytes) return fail("the archive is larger than allowed");

  auto archive = std::make_unique<Archive>();
  archive->bytes = std::move(bytes);
  zip_error_t zipError;
  zip_error_init(&zipError);
  // The 0 tells libzip not to free the buffer, which stays with the archive. The address is taken
  // after the move into the heap-allocated Archive; later only the pointer to that Archive moves,
  // so the address stays valid.
  zip_source_t* source =
      zip_source_buffer_create(archive->bytes.data(), archive->bytes.size(), 0, &zipError);
  if (source == nullptr) return fail("cannot read the archive: " + ZipErrorText(&zipError));
  return Open(std::move(archive), source, zipError);
}

Result<std::shared_ptr<Bundle>> Bundle::FromFile(const std::filesystem::path& file) {
  auto archive = std::make_unique<Archive>();
  archive->file = file;  // removed whatever happens from here on
  std::error_code ec;
  // With the error_code overload a missing file does not throw; it ends in the same message as an
  // empty one.
  const auto size = std::filesystem::file_size(file, ec);
  if (ec || size == 0) return Error(std::string("not a zip archive: no bytes"));
  if (size > kMaxBundleTotalBytes) return Error(std::string("the archive is larger than allowed"));
  zip_error_t zipError;
  zip_error_init(&zipError);
  zip_source_t* source = zip_source_file_create(file.c_str(), 0, 0, &zipError);
  if (source == nullptr) return Error("cannot read the archive: " + ZipErrorText(&zipError));
  return Open(std::move(archive), source, zipError);
}

Result<std::shared_ptr<Bundle>> Bundle::Open(std::unique_ptr<Archive> opened, zip_source_t* source,
                                             zip_error_t& zipError) {
  auto fail = [](std::string text) { return Error(std::move(text)); };
  std::shared_ptr<Bundle> bundle(new Bundle());
  // The bundle takes the archive first, so each early return below also closes the zip and removes
  // a downloaded file.
  bundle->archive_ = std::move(opened);
  Archive& archive = *bundle->archive_;
  archive.zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zipError);
  if (archive.zip == nullptr) {
    // libzip takes over the source only when opening succeeds; after a failure it still has to be
    // freed here.
    zip_source_free(source);
    return fail("not a zip archive: " + ZipErrorText(&zipError));
  }
  zip_error_fini(&zipError);

  // Check every entry before anything is inflated.
  const zip_int64_t count = zip_get_num_entries(archive.zip, 0);
  if (count < 0 || static_cast<std::uint64_t>(count) > kMaxBundleEntries) {
    return fail("the archive has too many entries");
  }
  struct Entry {
    std::uint64_t index;
    std::uint64_t size;
  };
  std::map<std::string, Entry, std::less<>> entries;
  std::uint64_t total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive.zip, static_cast<zip_uint64_t>(i), 0, &stat) != 0 ||
        (stat.valid & ZIP_STAT_NAME) == 0 || (stat.valid & ZIP_STAT_SIZE) == 0) {
      return fail("entry " + std::to_string(i) + " cannot be read");
    }
    std::string name = stat.name;
    const bool folder = !name.empty() && name.back() == '/';
    // The trailing slash only marks a folder, so "art/" is checked as "art".
    if (!IsSafeEntryPath(folder ? std::string_view(name).substr(0, name.size() - 1) : name)) {
      return fail("entry " + Quoted(name) + " has an unsafe path");
    }
    if (stat.size > kMaxBundleEntryBytes) {
      return fail("entry " + Quoted(name) + " is larger than allowed");
    }
    // Folder entries count towards the total too, although they are not recorded; a manifest line
    // that points at one is reported as a missing file.
    total += stat.size;
    if (total > kMaxBundleTotalBytes) return fail("the archive unpacks to more than allowed");
    if (folder) continue;
    // emplace refuses a name already present, so one file name can never stand for two different
    // contents.
    if (!entries.emplace(name, Entry{static_cast<std::uint64_t>(i), stat.size}).second) {
      return fail("entry " + Quoted(name) + " appears twice");
    }
  }

  auto manifestEntry = entries.find(kManifestFile);
  if (manifestEntry == entries.end()) return fail("manifest.json is missing");
  auto manifestText =
      ReadZipEntry(archive.zip, manifestEntry->second.index, manifestEntry->second.size);
  if (!manifestText) return fail("manifest.json cannot be read");
  auto listed = ParseManifest(*manifestText, FormatField::Required);
  if (!listed) return fail("manifest.json: " + listed.error());
  for (ManifestEntry& listedAsset : *listed) {
    const std::string name = listedAsset.name;
    auto entry = entries.find(listedAsset.file);
    if (entry == entries.end()) {
      return fail("asset " + Quoted(name) + " points at missing file " + Quoted(listedAsset.file));
    }
    Asset asset;
    asset.index = entry->second.index;
    asset.info.name = name;
    asset.info.kind = std::move(listedAsset.kind);
    asset.info.file = std::move(listedAsset.file);
    asset.info.size = entry->second.size;
    if (listedAsset.options.pivot) asset.info.pivot = *listedAsset.options.pivot;
    if (listedAsset.options.pixelsPerUnit) {
      asset.info.pixelsPerUnit = *listedAsset.options.pixelsPerUnit;
    }
    // If two names fold to the same key, the first one listed keeps it; the other is still found
    // by its exact spelling.
    bundle->folded_.emplace(FoldCase(name), name);
    bundle->assets_.emplace(name, std::move(asset));
  }
  return bundle;
}

// An exact match wins over a folded one. The pointer refers into assets_, so it must not be used
// after Unload.
const Bundle::Asset* Bundle::Find(std::string_view name) const {
  if (auto exact = assets_.find(name); exact != assets_.end()) return &exact->second;
  if (auto folded = folded_.find(FoldCase(name)); folded != folded_.end()) {
    // Dereferenced unchecked because Open fills both tables together and Unload clears both.
    return &assets_.find(folded->second)->second;
  }
  return nullptr;
}

std::optional<std::string> Bundle::ReadEntry(const Asset& asset) const {
  if (!archive_) return std::nullopt;
  return ReadZipEntry(archive_->zip, asset.index, asset.info.size);
}

bool Bundle::Contains(std::string_view name) const {
  return Find(name) != nullptr;
}

std::optional<std::string> Bundle::Kind(std::string_view name) const {
  const Asset* asset = Find(name);
  if (asset == nullptr) return std::nullopt;
  return asset->info.kind;
}

std::optional<AssetInfo> Bundle::Info(std::string_view name) const {
  const Asset* asset = Find(name);
  if (asset == nullptr) return std::nullopt;
  return asset->info;
}

std::vector<std::string> Bundle::AssetNames(std::optional<std::string_view> kind) const {
  std::vector<std::string> names;
  for (const auto& [name, asset] : assets_) {
    if (!kind || asset.info.kind == *kind) names.push_back(name);
  }
  return names;
}

// Tries the cheapest source first: the living sprite itself, then a new sprite around a picture
// that is still alive, and only then reading and decoding the entry. The cache key is the asset's
// listed name, so different spellings of a request share one sprite.
std::shared_ptr<Sprite> Bundle::LoadSprite(std::string_view name) {
  const Asset* asset = Find(name);
  if (asset == nullptr || asset->info.kind != kKindSprite) return nullptr;
  std::shared_ptr<Picture> picture;
  if (auto given = sprites_.find(asset->info.name); given != sprites_.end()) {
    if (auto alive = given->second.sprite.lock()) return alive;
    picture = given->second.picture.lock();
  }
  if (!picture) {
    auto bytes = ReadEntry(*asset);
    if (!bytes) return nullptr;
    picture = DecodeImage(*bytes);
  }
  auto sprite = SpriteFromPicture(picture, asset->info.name);
  if (!sprite) return nullptr;
  sprite->pivot = asset->info.pivot;
  sprite->pixelsPerUnit = asset->info.pixelsPerUnit;
  sprites_[asset->info.name] = GivenSprite{sprite, picture};
  if (keep_ == Keep::WhileLoaded) kept_.push_back(sprite);
  return sprite;
}

std::shared_ptr<AudioClip> Bundle::LoadAudio(std::string_view name) {
  const Asset* asset = Find(name);
  if (asset == nullptr || asset->info.kind != kKindAudio) return nullptr;
  if (auto cached = clips_.find(asset->info.name); cached != clips_.end()) {
    // An expired entry falls through to a fresh read, and the new clip replaces it below.
    if (auto alive = cached->second.lock()) return alive;
  }
  auto bytes = ReadEntry(*asset);
  if (!bytes) return nullptr;
  auto clip = AudioClipFromBytes(asset->info.name, std::move(*bytes));
  if (!clip) return nullptr;
  clips_[asset->info.name] = clip;
  if (keep_ == Keep::WhileLoaded) kept_.push_back(clip);
  return clip;
}

std::optional<std::string> Bundle::LoadText(std::string_view name) {
  const Asset* asset = Find(name);
  if (asset == nullptr || asset->info.kind != kKindText) return std::nullopt;
  return ReadEntry(*asset);
}

// Unlike the other loaders this accepts an asset of whatever kind. Nothing is cached, so each call
// inflates the entry again.
std::optional<std::string> Bundle::LoadBytes(std::string_view name) {
  const Asset* asset = Find(name);
  if (asset == nullptr) return std::nullopt;
  return ReadEntry(*asset);
}

// WhileHeld drops the bundle's references at once, so objects nobody else holds are freed.
// WhileLoaded applies to objects created from then on, since only a fresh load adds to kept_.
void Bundle::SetKeep(Keep keep) {
  keep_ = keep;
  if (keep_ == Keep::WhileHeld) kept_.clear();
}

// Afterwards lookups find nothing and loads return empty results, while sprites and clips that
// callers still hold live on. A second call does nothing more.
void Bundle::Unload() {
  kept_.clear();
  sprites_.clear();
  clips_.clear();
  folded_.clear();
  assets_.clear();
  archive_.reset();
}

}  // namespace engine
