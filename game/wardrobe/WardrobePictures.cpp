/*
 * Fetches wardrobe pictures through two layers: a map in memory keyed by kind and id, then
 * CachedPicture, which gets the folder, the file name and the download address. FolderOf and Url
 * both branch on the kind, so a thumbnail and a background with the same id stay apart on disk and
 * on the server.
 */
#include "game/wardrobe/WardrobePictures.h"

#include "engine/media/Sprite.h"
#include "engine/net/HttpClient.h"
#include "game/lobby/PictureCache.h"

namespace game {

namespace {

const char* FolderOf(WardrobePicture kind) {
  return kind == WardrobePicture::Thumbnail ? "Thumb" : "BG";
}

}  // namespace

void WardrobePictures::EnsureFolders(engine::App& app) {
  for (auto kind : {WardrobePicture::Thumbnail, WardrobePicture::Background})
    CacheFolder(app, FolderOf(kind));
}

std::string WardrobePictures::Url(const std::string& assetBase, WardrobePicture kind,
                                  const std::string& id) {
  return assetBase + (kind == WardrobePicture::Thumbnail ? "myvell/" : "myvell/bg/") +
         engine::PercentEncode(id) + ".png";
}

engine::Task<std::shared_ptr<engine::Sprite>> WardrobePictures::Load(engine::App& app,
                                                                     std::string assetBase,
                                                                     WardrobePicture kind,
                                                                     std::string id) {
  auto key = std::make_pair(kind, id);
  if (auto it = memory_.find(key); it != memory_.end()) co_return it->second;
  auto sprite = co_await CachedPicture(app, FolderOf(kind), id + ".png", Url(assetBase, kind, id));
  // A failure is not remembered, so the next Load of the same id tries again.
  if (!sprite) co_return nullptr;
  sprite->name = id;
  memory_[key] = sprite;
  co_return sprite;
}

}  // namespace game
