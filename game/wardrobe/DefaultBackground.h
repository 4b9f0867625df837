#pragma once
// The wardrobe's built-in default background "b_0": it ships with the app (a PNG beside the
// built-in puppet) and is never downloaded. The app provides it as a service.
#include <memory>
#include <string_view>

namespace engine {
class App;
struct Sprite;
}  // namespace engine

namespace game {

// Provides the PNG on the app, decoded when the wardrobe first asks for it; false (nothing
// provided) when the bytes are not a PNG.
bool ProvideDefaultBackground(engine::App& app, std::string_view pngBytes);
// The provided picture, or a plain one when the app carries none or it does not decode.
std::shared_ptr<engine::Sprite> DefaultBackground(engine::App& app);

}  // namespace game
