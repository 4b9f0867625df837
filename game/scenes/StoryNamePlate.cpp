#include "game/scenes/StoryNamePlate.h"

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "game/common/SceneKit.h"

namespace game {

void StoryNamePlate::LateUpdate() {
  if (plate && name) plate->SetEnabled(!name->text.empty());
}

engine::Text& NamePlate(engine::Object* box, std::string name) {
  // Half above the box's top edge, 24 units in from its left edge.
  const engine::Vec2 at{24 + 130, 0};
  engine::Object* plate = kit::Box(box, name + "Plate", {0, 0}, at, {260, 56}, kit::kPlum);
  auto& image = *plate->GetComponent<engine::Image>();
  image.raycastTarget = false;
  kit::Skin(image, "ui_dark", kit::kPlum);
  // The name lies over the plate, not in it, and stays where the story finds it.
  auto& label = kit::Label(box, std::move(name), "", {0, 0}, at, {232, 48}, 28);
  label.color = engine::Color::White();
  label.bold = true;
  auto& follow = plate->AddComponent<StoryNamePlate>();
  follow.plate = &image;
  follow.name = &label;
  return label;
}

}  // namespace game
