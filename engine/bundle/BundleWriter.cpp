/*
 * Collects named assets and their file bytes in memory, then packs them with a manifest into one
 * zip archive held in a string. Every asset goes through Add, whether the caller passes it or
 * AddFolder finds it on disk, so the same checks cover both ways in. Accepted assets are kept in
 * two lists, one for manifest entries and one for stored files, which lets several assets share a
 * file. A refusal is sticky: once any call has failed, Finish gives back an empty string, so a
 * partly filled bundle is never produced.
 */
#include "engine/bundle/BundleWriter.h"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <system_error>

#include "engine/bundle/BundleFormat.h"
#include "engine/core/Files.h"
#include "engine/media/AudioClip.h"
#include "engine/media/Picture.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kFolderListFile = "bundle.json";

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  out += text;
  out += '"';
  return out;
}

// The size test has to come first: with a shorter text the subtraction would wrap round and substr
// would throw.
bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// A source file, refused before it is read when it is larger than a bundle entry may be.
Result<std::string> ReadSourceFile(const fs::path& path) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  if (ec) return Error("cannot read " + path.string() + ": " + ec.message());
  if (size > kMaxBundleEntryBytes) {
    return Error(path.string() + " is larger than a bundle entry may be");
  }
  auto bytes = ReadFile(path);
  if (!bytes) return Error("cannot read " + path.string());
  return bytes;
}

// Asset name and kind of a file found in a folder without a bundle.json.
std::pair<std::string, std::string_view> NameAndKind(const fs::path& file) {
  const std::string fileName = file.filename().string();
  const std::string lower = FoldCase(fileName);
  // The double suffixes are tested before the plain extension, because stem() removes only the
  // last part. "Hero.Puppet.JSON" has 16 characters and the suffix 12, so the name is the first 4,
  // "Hero", while stem() would give "Hero.Puppet". Matching uses the folded copy, but the name is
  // cut from the original and keeps its case.
  for (auto [suffix, kind] : {std::pair{std::string_view(".puppet.json"), kKindPuppet},
                              std::pair{std::string_view(".motion.json"), kKindMotion}}) {
    if (EndsWith(lower, suffix)) return {fileName.substr(0, fileName.size() - suffix.size()), kind};
  }
  const std::string ext = FoldCase(file.extension().string());
  std::string_view kind = kKindBytes;
  if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") kind = kKindSprite;
  if (ext == ".wav" || ext == ".ogg") kind = kKindAudio;
  if (ext == ".txt") kind = kKindText;
  return {file.stem().string(), kind};
}

// Looks at every part of the path, so "art/.cache/a.png" counts as hidden because of its middle
// folder. The path must be relative to the content folder, or a dot folder above it would hide
// everything.
bool IsHidden(const fs::path& relative) {
  for (const auto& part : relative) {
    if (!part.empty() && part.string().front() == '.') return true;
  }
  return false;
}

}  // namespace

bool BundleWriter::Fail(std::string text) {
  error_ = std::move(text);
  refused_ = true;
  return false;
}

// All checks come before the first change to the lists, so a refused asset leaves no trace in them
// except the sticky refusal.
bool BundleWriter::Add(std::string name, std::string kind, std::string fileName, std::string bytes,
                       AssetOptions options) {
  const std::string what = "asset " + Quoted(name);
  if (name.empty()) return Fail("an asset name is empty");
  if (!IsAssetKind(kind)) return Fail(what + " has unknown kind " + Quoted(kind));
  if (!IsSafeEntryPath(fileName) || fileName == kManifestFile) {
    return Fail(what + " has an unusable file name " + Quoted(fileName));
  }
  for (const ManifestEntry& asset : assets_) {
    if (asset.name == name) return Fail(what + " is added twice");
  }
  // Written as a negated comparison so that NaN is refused along with zero and negative values.
  if (options.pixelsPerUnit && !(*options.pixelsPerUnit > 0)) {
    return Fail(what + " has a pixels-per-unit that is not positive");
  }
  // The picture or sound is decoded only as a check. The result is dropped and the original bytes
  // are stored.
  if (kind == kKindSprite && !DecodeImage(bytes)) {
    return Fail(what + ": " + fileName + " is not a PNG or JPEG picture");
  }
  if (kind == kKindAudio && !AudioClipFromBytes(name, bytes)) {
    return Fail(what + ": " + fileName + " is not a WAV or OGG Vorbis sound");
  }
  // Assets may name the same file if they bring identical bytes, for example one picture used with
  // two pivots. The file is then stored once and counted once towards the total size.
  auto same =
      std::find_if(files_.begin(), files_.end(), [&](const File& f) { return f.name == fileName; });
  if (same != files_.end()) {
    if (same->bytes != bytes) return Fail(what + ": file " + Quoted(fileName) + " added twice");
  } else {
    if (bytes.size() > kMaxBundleEntryBytes) return Fail(what + ": file is too large");
    if (totalBytes_ + bytes.size() > kMaxBundleTotalBytes) return Fail(what + ": bundle too large");
    totalBytes_ += bytes.size();
    files_.push_back(File{fileName, std::move(bytes)});
  }
  assets_.push_back(ManifestEntry{std::move(name), std::move(kind), std::move(fileName), options});
  return true;
}

bool BundleWriter::AddFolder(const fs::path& folder) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return Fail(folder.string() + " is not a folder");
  const fs::path listFile = folder / kFolderListFile;
  if (fs::exists(listFile, ec)) {
    auto text = ReadSourceFile(listFile);
    if (!text) return Fail(text.error());
    auto listed = ParseManifest(*text, FormatField::Optional);
    const std::string where = listFile.string();
    if (!listed) return Fail(where + ": " + listed.error());
    for (ManifestEntry& entry : *listed) {
      // The list gives file paths relative to the folder. ParseManifest has already refused those
      // that fail IsSafeEntryPath, which must happen before a path is joined and read here.
      auto bytes = ReadSourceFile(folder / entry.file);
      if (!bytes) return Fail(where + ": asset " + Quoted(entry.name) + ": " + bytes.error());
      if (!Add(std::move(entry.name), std::move(entry.kind), std::move(entry.file),
               std::move(*bytes), entry.options)) {
        return Fail(where + ": " + error_);
      }
    }
    return true;
  }

  std::vector<fs::path> files;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path relative = it->path().lexically_relative(folder);
    if (IsHidden(relative)) {
      // Without this the iterator would still descend into the hidden folder and visit its
      // contents one by one.
      if (it->is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file(ec)) files.push_back(relative);
  }
  // A failed increment also ends the loop, so only this test tells an incomplete listing from a
  // finished one.
  if (ec) return Fail("cannot list " + folder.string() + ": " + ec.message());
  // Directory iteration has no defined order. Sorting fixes the order of the archive entries, and
  // also which asset is reported when two clash: "a/x.png" and "b/x.txt" both get the name "x",
  // and the second is refused.
  std::sort(files.begin(), files.end());
  for (const fs::path& relative : files) {
    auto [name, kind] = NameAndKind(relative);
    auto bytes = ReadSourceFile(folder / relative);
    if (!bytes) return Fail(bytes.error());
    if (!Add(name, std::string(kind), relative.generic_string(), std::move(*bytes))) return false;
  }
  return true;
}

std::string BundleWriter::Finish() {
  if (refused_) {
    error_ = "not written, an asset was refused: " + error_;
    return {};
  }
  // Sorts a copy for the manifest, while the file entries keep the order in which they were added.
  std::vector<ManifestEntry> sorted = assets_;
  std::sort(sorted.begin(), sorted.end(),
            [](const ManifestEntry& a, const ManifestEntry& b) { return a.name < b.name; });
  const std::string manifest = WriteManifest(sorted);

  zip_error_t zipError;
  zip_error_init(&zipError);
  zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &zipError);
  zip_t* zip = target ? zip_open_from_source(target, ZIP_TRUNCATE, &zipError) : nullptr;
  if (zip == nullptr) {
    error_ = std::string("cannot create the archive: ") + zip_error_strerror(&zipError);
    zip_error_fini(&zipError);
    // A failed open leaves the source with the caller, whereas a successful one hands it to the
    // archive.
    if (target) zip_source_free(target);
    return {};
  }
  zip_error_fini(&zipError);
  zip_source_keep(target);  // the bytes are read back from it after zip_close

  auto addEntry = [&](const std::string& name, const std::string& bytes) {
    // libzip does not copy this buffer and reads it only in zip_close, so the manifest string and
    // files_ must stay alive and unchanged until then.
    zip_source_t* data = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    if (data == nullptr) return false;
    const zip_int64_t index = zip_file_add(zip, name.c_str(), data, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      // The archive owns the data source only after a successful zip_file_add, so on failure it is
      // freed here.
      zip_source_free(data);
      return false;
    }
    // A fixed time stamp (1980-01-01) makes the same content pack to the same bytes.
    return zip_file_set_dostime(zip, static_cast<zip_uint64_t>(index), 0, (1 << 5) | 1, 0) == 0;
  };
  bool ok = addEntry(std::string(kManifestFile), manifest);
  for (const File& file : files_) ok = ok && addEntry(file.name, file.bytes);
  // After a failed entry zip_close is skipped, so nothing is written. The message must be fetched
  // before zip_discard, which frees the archive and the text with it. The free that follows
  // releases the extra reference taken by zip_source_keep.
  if (!ok || zip_close(zip) != 0) {
    error_ = std::string("cannot write the archive: ") + zip_strerror(zip);
    zip_discard(zip);
    zip_source_free(target);
    return {};
  }

  std::string out;
  if (zip_source_open(target) == 0) {
    if (zip_source_seek(target, 0, SEEK_END) == 0) {
      const zip_int64_t size = zip_source_tell(target);
      if (size > 0 && zip_source_seek(target, 0, SEEK_SET) == 0) {
        out.resize(static_cast<size_t>(size));
        if (zip_source_read(target, out.data(), static_cast<zip_uint64_t>(size)) != size) {
          out.clear();
        }
      }
    }
    zip_source_close(target);
  }
  zip_source_free(target);
  // A good archive holds at least the manifest, so an empty string can only mean that opening,
  // seeking or reading failed.
  if (out.empty()) error_ = "cannot read back the written archive";
  return out;
}

}  // namespace engine
