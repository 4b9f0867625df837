#include "game/wardrobe/WardrobePictures.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/media/Picture.h"
#include "engine/media/Sprite.h"
#include "engine/net/HttpClient.h"
#include "game/startup/ServerRequest.h"
#include "game/wardrobe/WardrobeItemId.h"

namespace game {

namespace fs = std::filesystem;
using engine::Cat;
using engine::Log;

namespace {

const char* FolderOf(WardrobePicture kind) {
  return kind == WardrobePicture::Thumbnail ? "Thumb" : "BG";
}

}  // namespace

WardrobePictures::WardrobePictures(fs::path dataFolder) : dataFolder_(std::move(dataFolder)) {}

void WardrobePictures::EnsureFolders() const {
  if (dataFolder_.empty()) return;
  for (auto kind : {WardrobePicture::Thumbnail, WardrobePicture::Background}) {
    std::error_code ec;
    fs::create_directories(dataFolder_ / FolderOf(kind), ec);
    if (ec) Log::Warning(Cat("wardrobe cache folder: ", ec.message()));
  }
}

std::optional<fs::path> WardrobePictures::CacheFile(WardrobePicture kind,
                                                    const std::string& id) const {
  if (dataFolder_.empty() || !IsCacheableName(id)) return std::nullopt;
  return dataFolder_ / FolderOf(kind) / (id + ".png");
}

std::string WardrobePictures::Url(const std::string& assetBase, WardrobePicture kind,
                                  const std::string& id) {
  return assetBase + (kind == WardrobePicture::Thumbnail ? "myvell/" : "myvell/bg/") +
         engine::PercentEncode(id) + ".png";
}

std::shared_ptr<engine::Sprite> WardrobePictures::FromDisk(const fs::path& file) const {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return nullptr;
  std::ifstream in(file, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), {}};
  auto sprite = engine::SpriteFromPicture(engine::DecodeImage(bytes), file.stem().string());
  // Only decoded pictures are written, so this is a file damaged since: download it again.
  if (!sprite) Log::Warning(Cat("wardrobe cache: ", file.filename().string(), " does not decode"));
  return sprite;
}

void WardrobePictures::Store(const fs::path& file, const std::string& bytes) const {
  std::error_code ec;
  // Another load of the same picture may have written it meanwhile.
  if (fs::exists(file, ec) && FromDisk(file)) return;
  fs::path temp = file;
  temp += ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      Log::Warning(Cat("wardrobe cache: cannot write ", file.filename().string()));
      fs::remove(temp, ec);
      return;
    }
  }
  fs::rename(temp, file, ec);
  if (ec) fs::remove(temp, ec);
}

engine::Task<std::shared_ptr<engine::Sprite>> WardrobePictures::Load(engine::App& app,
                                                                     std::string assetBase,
                                                                     WardrobePicture kind,
                                                                     std::string id) {
  auto key = std::make_pair(kind, id);
  if (auto it = memory_.find(key); it != memory_.end()) co_return it->second;
  std::optional<fs::path> file = CacheFile(kind, id);
  if (file) {
    if (auto sprite = FromDisk(*file)) {
      memory_[key] = sprite;
      co_return sprite;
    }
  }
  std::string url = Url(assetBase, kind, id);
  ImageReply image = co_await FetchImage(app, url);
  if (image.reply.Failed()) Log::Warning(Cat(LogSafeUrl(url), " : ", image.reply.error));
  if (!image.sprite) co_return nullptr;
  image.sprite->name = id;
  if (file) Store(*file, image.reply.body);
  memory_[key] = image.sprite;
  co_return image.sprite;
}

}  // namespace game
