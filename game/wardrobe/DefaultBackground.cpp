#include "game/wardrobe/DefaultBackground.h"

#include <vector>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/media/Picture.h"
#include "engine/media/Sprite.h"

namespace game {

namespace {

struct WardrobeDefaultBackground {
  std::shared_ptr<engine::Sprite> sprite;
};

}  // namespace

bool ProvideDefaultBackground(engine::App& app, std::string_view pngBytes) {
  auto sprite = engine::SpriteFromPicture(engine::DecodeImage(pngBytes), "b_0");
  if (!sprite) {
    engine::Log::Error("the built-in wardrobe background does not decode");
    return false;
  }
  app.services().Provide(
      std::make_shared<WardrobeDefaultBackground>(WardrobeDefaultBackground{sprite}));
  return true;
}

std::shared_ptr<engine::Sprite> DefaultBackground(engine::App& app) {
  if (auto* provided = app.services().Get<WardrobeDefaultBackground>()) return provided->sprite;
  // A soft wall colour, so the screen still has a backdrop.
  constexpr std::uint8_t kWall[4] = {236, 222, 214, 255};
  std::vector<std::uint8_t> rgba(16);
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = kWall[i % 4];
  return engine::SpriteFromPicture(engine::MakePicture(2, 2, std::move(rgba)), "b_0");
}

}  // namespace game
