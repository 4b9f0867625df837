#pragma once
// The interface pictures and the lobby music that ship with the app (drawn by the content
// build into a folder beside the built-in puppet): 9-slice frames, icons, the logo, the key
// art. Each picture is decoded when a screen first asks for it. Without the folder every
// screen still works, drawn in plain colours.
#include <filesystem>
#include <memory>
#include <string_view>

namespace engine {
class App;
struct AudioClip;
struct Sprite;
}  // namespace engine

namespace game::kit {

// Reads the folder's pictures (not yet decoded) and its lobby clip; false when there is none.
bool ProvideSkin(engine::App& app, const std::filesystem::path& folder);
// The picture by its name without extension ("ui_panel", "icon_coin"); null when missing.
// Frames come with their 9-slice border set.
std::shared_ptr<engine::Sprite> SkinSprite(engine::App& app, std::string_view name);
std::shared_ptr<engine::AudioClip> LobbyMusic(engine::App& app);

}  // namespace game::kit
