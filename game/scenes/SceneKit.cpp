/*
 * Helpers that create interface objects in code: each makes an object, gives it a RectTransform,
 * then adds its graphic or control and returns the part a caller is likely to adjust. Larger
 * pieces are composed from Fill, Box and Label, so a change to those carries into buttons, check
 * boxes, fields and dialogs. Child names such as "Text", "title" and "content" are fixed, because
 * callers look parts up by name.
 */
#include "game/scenes/SceneKit.h"

#include "engine/core/App.h"
#include "engine/media/Picture.h"
#include "engine/media/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace game::kit {

using engine::Object;

engine::Object* CanvasRoot(engine::App& app, std::string name, int sortingOrder) {
  Object* root = app.CreateObject(std::move(name));
  root->AddComponent<engine::RectTransform>().Stretch();
  root->AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
  return root;
}

// Has no image, so it draws nothing itself; the overload with a colour adds one.
engine::Object* Fill(engine::Object* parent, std::string name) {
  Object* o = parent->CreateChild(std::move(name));
  o->AddComponent<engine::RectTransform>().Stretch();
  return o;
}

engine::Object* Fill(engine::Object* parent, std::string name, engine::Color color) {
  Object* o = Fill(parent, std::move(name));
  o->AddComponent<engine::Image>().color = color;
  return o;
}

// The image is added even for a clear colour, so callers may fetch it unchecked. A box that is
// only for layout needs its raycastTarget turned off, or it can catch touches.
engine::Object* Box(engine::Object* parent, std::string name, engine::Vec2 anchor,
                    engine::Vec2 position, engine::Vec2 size, engine::Color color) {
  Object* o = parent->CreateChild(std::move(name));
  o->AddComponent<engine::RectTransform>().Place(anchor, position, size);
  o->AddComponent<engine::Image>().color = color;
  return o;
}

engine::Text& Label(engine::Object* parent, std::string name, Caption text, engine::Vec2 anchor,
                    engine::Vec2 position, engine::Vec2 size, int fontSize,
                    engine::TextAnchor alignment) {
  Object* o = parent->CreateChild(std::move(name));
  o->AddComponent<engine::RectTransform>().Place(anchor, position, size);
  auto& label = o->AddComponent<engine::Text>();
  // A caption holds either words, which go through ShowText, or a plain string, which is copied
  // into the label as it stands.
  if (text.words)
    ShowText(&label, std::move(*text.words));
  else
    label.text = std::move(text.plain);
  label.fontSize = fontSize;
  label.alignment = alignment;
  // The default ink; callers recolour through the returned reference, as PushButton does with
  // white.
  label.color = kInk;
  return label;
}

engine::Button& PushButton(engine::Object* parent, std::string name, Caption label,
                           engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
  // The box's image and the Button share one object, and the caption covers the button's full
  // size.
  Object* o = Box(parent, std::move(name), anchor, position, size, kButton);
  Label(o, "Text", std::move(label), kCenter, {0, 0}, size, 28).color = engine::Color::White();
  return o->AddComponent<engine::Button>();
}

engine::Toggle& CheckBox(engine::Object* parent, std::string name, Caption label,
                         engine::Vec2 anchor, engine::Vec2 position) {
  Object* o = parent->CreateChild(std::move(name));
  // In the 520-wide row the box spans 4 to 52 and the label 80 to 520, which leaves 28 between
  // them.
  o->AddComponent<engine::RectTransform>().Place(anchor, position, {520, 56});
  Object* box = Box(o, "Background", {0, 0.5f}, {28, 0}, {48, 48}, engine::Color::White());
  Object* check = Box(box, "Checkmark", kCenter, {0, 0}, {32, 32}, kButton);
  Label(o, "Label", std::move(label), {0, 0.5f}, {300, 0}, {440, 56}, 24,
        engine::TextAnchor::MiddleLeft);
  auto& toggle = o->AddComponent<engine::Toggle>();
  // The toggle drives the inner mark, so the white box around it stays visible in both states.
  toggle.graphic = check;
  return toggle;
}

engine::Slider& Bar(engine::Object* parent, std::string name, engine::Vec2 anchor,
                    engine::Vec2 position, engine::Vec2 size) {
  Object* o = parent->CreateChild(std::move(name));
  o->AddComponent<engine::RectTransform>().Place(anchor, position, size);
  auto& slider = o->AddComponent<engine::Slider>();
  slider.showHandle = false;
  slider.interactable = false;  // progress, not a control
  return slider;
}

engine::InputField& Field(engine::Object* parent, std::string name, Caption placeholder,
                          engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
  Object* o = Box(parent, std::move(name), anchor, position, size, engine::Color::White());
  auto& field = o->AddComponent<engine::InputField>();
  // The same choice as in Label, made for the placeholder.
  if (placeholder.words)
    ShowPlaceholder(&field, std::move(*placeholder.words));
  else
    field.placeholder = std::move(placeholder.plain);
  return field;
}

// Makes a 2 by 2 picture of a single colour. Channels must lie in 0 to 1, since a larger value
// would not fit a byte; fractions are cut, so 0.5 gives 127.
std::shared_ptr<engine::Sprite> PlainSprite(std::string name, engine::Color color) {
  std::vector<std::uint8_t> rgba;
  for (int i = 0; i < 4; ++i) {
    rgba.push_back(static_cast<std::uint8_t>(color.r * 255));
    rgba.push_back(static_cast<std::uint8_t>(color.g * 255));
    rgba.push_back(static_cast<std::uint8_t>(color.b * 255));
    rgba.push_back(static_cast<std::uint8_t>(color.a * 255));
  }
  return engine::SpriteFromPicture(engine::MakePicture(2, 2, std::move(rgba)), std::move(name));
}

// Returns the panel hidden and without buttons, which the caller adds. The title follows the
// frame's top edge but the content stays at -30, its top at -105, so a frame lower than 410 would
// make the two overlap.
engine::Object* Dialog(engine::Object* parent, std::string name, Caption title, Caption content,
                       engine::Vec2 frame) {
  engine::Object* panel = Fill(parent, std::move(name), kDim);
  Box(panel, "frame", kCenter, {0, 0}, frame, kPanel);
  Label(panel, "title", std::move(title), kCenter, {0, -frame.y / 2 + 70}, {frame.x - 60, 60}, 34);
  Label(panel, "content", std::move(content), kCenter, {0, -30}, {frame.x - 60, 150}, 26);
  panel->SetActive(false);
  return panel;
}

// A missing child, a child without a Text and an empty Text all give an empty string, so the
// result cannot tell them apart.
std::string TextOfChild(const engine::Object& panel, std::string_view child) {
  Object* o = panel.Find(child);
  if (!o) return {};
  auto* text = o->GetComponent<engine::Text>();
  return text ? text->text : std::string();
}

}  // namespace game::kit
