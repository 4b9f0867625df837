#pragma once
// Pictures downloaded once and kept on the device: one file per picture in a folder of the
// data folder ("Banner", ...), named as the server names the picture. A file is written only
// after its bytes decode, so a broken download is never kept and is fetched again next time;
// a name becomes a file name only when it stays inside the folder.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Task.h"

namespace engine {
class App;
struct Sprite;
}  // namespace engine

namespace game {

// A plain file name: not empty, not "." or "..", no path separator, no control character,
// at most 200 bytes.
bool IsCacheFileName(std::string_view name);

// A server-given picture name as one segment of a URL path, percent-encoded ("?", "#", "%"
// and spaces stay part of the name). nullopt for a name that could reach another folder or
// carry a hidden character: empty, with "/", "\\", "..", or a control character.
std::optional<std::string> PictureAddressSegment(std::string_view name);

// The cache folder's path in the data folder, created when missing.
std::filesystem::path CacheFolder(engine::App& app, std::string_view folder);

// The picture from the cache, else fetched from url (raw bytes) and stored once it decodes.
// Null when it could not be fetched or decoded (logged); a cached file that no longer
// decodes is removed and fetched again.
engine::Task<std::shared_ptr<engine::Sprite>> CachedPicture(engine::App& app, std::string folder,
                                                            std::string name, std::string url);

}  // namespace game
