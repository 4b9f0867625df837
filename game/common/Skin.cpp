/*
 * Loads the app's interface pictures and lobby clip from a folder and hands them to screens by
 * name. ProvideSkin reads the files once and registers them as an app service; SkinSprite then
 * decodes a picture on first request and serves it from a cache afterwards. Before ProvideSkin has
 * registered the service, both getters return null.
 */
#include "game/common/Skin.h"

#include <map>
#include <string>

#include "engine/core/App.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/media/AudioClip.h"
#include "engine/media/Picture.h"
#include "engine/media/Sprite.h"

namespace game::kit {

namespace {

// A picture's bytes leave pngBytes when it is first asked for, and the result goes into sprites.
// The transparent comparison lets both maps be searched with a string_view without building a
// string.
struct SkinFolder {
  std::map<std::string, std::string, std::less<>> pngBytes;  // until first asked for
  std::map<std::string, std::shared_ptr<engine::Sprite>, std::less<>> sprites;
  std::shared_ptr<engine::AudioClip> lobbyMusic;
};

// How much of each frame's edge keeps its size (pixels of the picture).
engine::SpriteBorder BorderOf(std::string_view name) {
  struct Entry {
    std::string_view name;
    float edge;
  };
  static constexpr Entry kBorders[] = {
      {"ui_panel", 40}, {"ui_button", 24},  {"ui_button_alt", 24}, {"ui_button_on", 24},
      {"ui_card", 20},  {"ui_card_on", 20}, {"ui_chip", 19},       {"ui_field", 16},
      {"ui_box", 34},   {"ui_dark", 18},    {"ui_bar", 4},
  };
  for (const Entry& e : kBorders)
    if (e.name == name) return {e.edge, e.edge, e.edge, e.edge};
  if (name == "ui_tab_on") return {12, 4, 12, 14};
  // A name not listed gets the default border; a new frame picture needs an entry above to get its
  // own edges.
  return {};
}

}  // namespace

bool ProvideSkin(engine::App& app, const std::filesystem::path& folder) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return false;
  auto skin = std::make_shared<SkinFolder>();
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::filesystem::path& path = entry.path();
    auto bytes = engine::ReadFile(path);
    // An unreadable file is skipped and the rest of the folder still loads.
    if (!bytes) continue;
    if (path.extension() == ".png")
      skin->pngBytes.emplace(path.stem().string(), std::move(*bytes));
    else if (path.filename() == "lobby.wav")
      skin->lobbyMusic = engine::AudioClipFromBytes("lobby", std::move(*bytes));
  }
  // Registered even when no picture was found: a folder with only lobby.wav still gives its music,
  // though the result is false.
  app.services().Provide(skin);
  return !skin->pngBytes.empty();
}

std::shared_ptr<engine::Sprite> SkinSprite(engine::App& app, std::string_view name) {
  auto* skin = app.services().Get<SkinFolder>();
  if (!skin) return nullptr;
  if (auto it = skin->sprites.find(name); it != skin->sprites.end()) return it->second;
  std::shared_ptr<engine::Sprite> sprite;
  if (auto it = skin->pngBytes.find(name); it != skin->pngBytes.end()) {
    sprite = engine::SpriteFromPicture(engine::DecodeImage(it->second), std::string(name));
    if (sprite)
      sprite->border = BorderOf(name);
    else
      engine::Log::Warning(engine::Cat("the interface picture ", name, " does not decode"));
    // The encoded bytes are not needed again, whether or not they decoded.
    skin->pngBytes.erase(it);
  }
  // A null is cached too, so a missing or broken picture is looked up and warned about once, not
  // each time a screen draws it.
  skin->sprites.emplace(std::string(name), sprite);
  return sprite;
}

std::shared_ptr<engine::AudioClip> LobbyMusic(engine::App& app) {
  auto* skin = app.services().Get<SkinFolder>();
  return skin ? skin->lobbyMusic : nullptr;
}

}  // namespace game::kit
