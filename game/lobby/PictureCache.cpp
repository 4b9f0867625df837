/*
 * Serves pictures from a folder on the device and goes to the network only when no usable file is
 * there. CachedPicture tries the file, removes one it cannot use, fetches the picture, and stores
 * the bytes once they have decoded. Failing to store a picture is only logged, and the picture is
 * still returned.
 */
#include "game/lobby/PictureCache.h"

#include "engine/core/App.h"
#include "engine/core/Files.h"
#include "engine/core/LocalFiles.h"
#include "engine/core/Log.h"
#include "engine/media/Picture.h"
#include "engine/media/Sprite.h"
#include "engine/net/HttpClient.h"
#include "game/common/ServerRequest.h"
#include "game/common/ServerTool.h"

namespace game {

namespace fs = std::filesystem;
using engine::Cat;
using engine::Log;

bool IsCacheFileName(std::string_view name) {
  if (name.empty() || name.size() > 200 || name == "." || name == "..") return false;
  // With a plain signed char, the bytes of a UTF-8 name would be negative and fail the control
  // character test.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':') return false;
  return true;
}

// Stricter about dots than IsCacheFileName: "a..b.png" may be a file name but gives no address
// segment.
std::optional<std::string> PictureAddressSegment(std::string_view name) {
  if (name.empty() || name.find("..") != std::string_view::npos) return std::nullopt;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f || c == '/' || c == '\\') return std::nullopt;
  return engine::PercentEncode(name);
}

fs::path CacheFolder(engine::App& app, std::string_view folder) {
  fs::path dir = app.dataDir() / fs::path(std::string(folder));
  // With an error code the call does not throw; the path is returned even if the folder could not
  // be made, and the later write reports the failure.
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
    engine::LocalFileRead cached =
        engine::ReadLocalFile(file, ServerTool::settings().maxImageBytes);
    if (cached.state == engine::LocalFileRead::State::Read) {
      if (auto sprite = engine::SpriteFromPicture(engine::DecodeImage(cached.bytes), name))
        co_return sprite;
      Log::Warning(Cat("cached picture does not decode, fetching it again: ", name));
    }
    if (cached.state != engine::LocalFileRead::State::Missing) {
      // Not a picture we wrote (too large, a link, a FIFO, undecodable): fetched again.
      std::error_code ec;
      // The bad file has to go now, or the exists test before the write would find it and the
      // fresh picture would not be stored.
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
  // A file that appeared during the fetch, for example from a second request for the same picture,
  // is kept.
  if (cacheable && !fs::exists(file, ec)) {
    auto written = engine::WriteFileAtomically(file, image.reply.body);
    if (!written.ok()) Log::Warning(Cat("picture not stored: ", written.error()));
  }
  co_return image.sprite;
}

}  // namespace game
