/*
 * Builds a two-picture toggle and keeps its word in step with the picture showing. StoryToggle
 * makes both pictures, returns them through `faces` and gives the on picture to a StoryToggleLook
 * on the same object. From then on the picture alone carries the state: the controller swaps it
 * and LateUpdate reads it back.
 */
#include "game/scenes/StoryToggleLook.h"

#include <string_view>

#include "engine/core/App.h"
#include "engine/core/Transcript.h"
#include "engine/media/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"
#include "game/common/SceneKit.h"
#include "game/common/Skin.h"

namespace game {

using engine::Color;

void StoryToggleLook::LateUpdate() {
  // Identity decides, not the name: a copy of the on picture counts as off, and so does no
  // picture.
  const bool on = face && face->sprite && face->sprite == onSprite;
  // The first pass only records the state (-1 to 0 writes nothing); a later change from 0 to 1
  // writes `auto on` if the word is "auto".
  if (shown_ >= 0 && on != (shown_ == 1) && !word.empty())
    app().transcript().Write(word, on ? "on" : "off");
  shown_ = on ? 1 : 0;
  if (!label || !framed) return;
  label->color = on ? Color::White() : kit::kRoseInk;
  label->bold = on;
}

namespace {
// The interface picture under the toggle's own name.
std::shared_ptr<engine::Sprite> Face(engine::App& app, std::string_view piece, std::string name) {
  auto skin = kit::SkinSprite(app, piece);
  if (!skin) return nullptr;
  // A copy, so the new name does not reach the sprite SkinSprite handed out.
  auto face = std::make_shared<engine::Sprite>(*skin);
  face->name = std::move(name);
  return face;
}
}  // namespace

engine::Toggle& StoryToggle(engine::Object* parent, std::string name, std::string label,
                            engine::Vec2 position, const std::string& faceName,
                            ToggleFaces& faces) {
  engine::Object* o =
      kit::Box(parent, std::move(name), {1, 0}, position, {130, 70}, Color::White());
  auto& face = *o->GetComponent<engine::Image>();
  faces.on = Face(o->app(), "ui_button_on", faceName + "_on");
  faces.off = Face(o->app(), "ui_button_alt", faceName + "_off");
  // If either picture is missing, both are replaced, so a framed face is never paired with a plain
  // one.
  const bool framed = faces.on && faces.off;
  if (framed) {
    face.type = engine::Image::Type::Sliced;
  } else {
    faces.on = kit::PlainSprite(faceName + "_on", Color::Rgb(240, 150, 180));
    faces.off = kit::PlainSprite(faceName + "_off", Color::Rgb(120, 110, 120));
  }
  face.sprite = faces.off;
  auto& word = kit::Label(o, "Text", std::move(label), kit::kCenter, {0, 0}, {106, 62}, 28);
  word.color = framed ? kit::kRoseInk : Color::White();
  auto& toggle = o->AddComponent<engine::Toggle>();
  // Lighter under the pointer, darker while pressed, as every push button.
  toggle.targetGraphic = &face;
  toggle.labelGraphic = &word;
  toggle.tints.highlighted = Color{1.0f, 0.9f, 0.94f, 1};
  toggle.tints.pressed = Color{0.72f, 0.6f, 0.68f, 1};
  auto& look = o->AddComponent<StoryToggleLook>();
  look.face = &face;
  look.label = &word;
  look.onSprite = faces.on;
  look.framed = framed;
  return toggle;
}

}  // namespace game
