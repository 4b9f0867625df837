#include "game/lobby/PictureCache.h"

#include <fstream>
#include <iterator>
#include <optional>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/media/Picture.h"
#include "engine/media/Sprite.h"
#include "game/startup/ServerRequest.h"

namespace game {

namespace fs = std::filesystem;
using engine::Cat;
using engine::Log;

namespace {

std::optional<std::string> ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Temp file then rename, so a reader never sees half a picture.
bool WriteBytes(const fs::path& file, const std::string& bytes) {
  fs::path temp = file;
  temp += ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) return false;
  }
  std::error_code ec;
  fs::rename(temp, file, ec);
  if (ec) fs::remove(temp, ec);
  return !ec;
}

}  // namespace

bool IsCacheFileName(std::string_view name) {
  if (name.empty() || name.size() > 200 || name == "." || name == "..") return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':') return false;
  return true;
}

fs::path CacheFolder(engine::App& app, std::string_view folder) {
  fs::path dir = app.dataDir() / fs::path(std::string(folder));
  std::error_code ec;
  fs::create_directories(dir, ec);
  return dir;
}

engine::Task<std::shared_ptr<engine::Sprite>> CachedPicture(engine::App& app, std::string folder,
                                                            std::string name, std::string url) {
  // A name that could leave the folder is still shown, but never becomes a file.
  const bool cacheable = IsCacheFileName(name);
  if (!cacheable) Log::Warning(Cat("picture name not cached: ", name));
  fs::path file = cacheable ? CacheFolder(app, folder) / name : fs::path();
  if (cacheable) {
    if (auto bytes = ReadBytes(file)) {
      if (auto sprite = engine::SpriteFromPicture(engine::DecodeImage(*bytes), name))
        co_return sprite;
      Log::Warning(Cat("cached picture does not decode, fetching it again: ", name));
      std::error_code ec;
      fs::remove(file, ec);
    }
  }
  ImageReply image = co_await FetchImage(app, std::move(url));
  if (image.reply.Failed()) {
    Log::Warning(Cat("picture ", name, ": ", image.reply.error));
    co_return nullptr;
  }
  if (!image.sprite) co_return nullptr;  // "fail" or bytes that are no picture (logged)
  Log::Info("Down Load");
  image.sprite->name = name;
  std::error_code ec;
  if (cacheable && !fs::exists(file, ec) && !WriteBytes(file, image.reply.body))
    Log::Warning(Cat("picture not stored: ", name));
  co_return image.sprite;
}

}  // namespace game
