#include "game/wardrobe/DefaultBackground.h"

#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/media/Picture.h"
#include "engine/media/Sprite.h"

namespace game {

namespace {

// The PNG bytes until the wardrobe first shows them: decoding a full-screen picture at start
// would hold up the first frame for a screen most sessions open later or never.
struct WardrobeDefaultBackground {
  std::string pngBytes;
  std::shared_ptr<engine::Sprite> sprite;
  bool decoded = false;
};

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

std::shared_ptr<engine::Sprite> PlainBackground() {
  // A soft wall colour, so the screen still has a backdrop.
  constexpr std::uint8_t kWall[4] = {236, 222, 214, 255};
  std::vector<std::uint8_t> rgba(16);
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = kWall[i % 4];
  return engine::SpriteFromPicture(engine::MakePicture(2, 2, std::move(rgba)), "b_0");
}

}  // namespace

bool ProvideDefaultBackground(engine::App& app, std::string_view pngBytes) {
  if (!pngBytes.starts_with(kPngSignature)) {
    engine::Log::Error("the built-in wardrobe background is not a PNG");
    return false;
  }
  app.services().Provide(std::make_shared<WardrobeDefaultBackground>(
      WardrobeDefaultBackground{std::string(pngBytes), nullptr, false}));
  return true;
}

std::shared_ptr<engine::Sprite> DefaultBackground(engine::App& app) {
  auto* provided = app.services().Get<WardrobeDefaultBackground>();
  if (!provided) return PlainBackground();
  if (!provided->decoded) {
    provided->decoded = true;
    provided->sprite = engine::SpriteFromPicture(engine::DecodeImage(provided->pngBytes), "b_0");
    if (!provided->sprite) engine::Log::Error("the built-in wardrobe background does not decode");
    provided->pngBytes = std::string();
  }
  return provided->sprite ? provided->sprite : PlainBackground();
}

}  // namespace game
