/*
 * Builds widgets by creating a child object, placing its rectangle and adding the components that
 * draw or react, then hands back the object or component for the caller to adjust. Larger pieces
 * are made of smaller ones: a push button is a box with a label, a dialog a dimmed fill with a box
 * and labels on it. Framed looks go through Skin, which falls back to a flat colour, so the layout
 * is the same with or without pictures. kDim and kPanel passed as colours also select a look in
 * Fill or Box.
 */
#include "game/common/SceneKit.h"

#include <algorithm>

#include "engine/core/App.h"
#include "engine/media/Picture.h"
#include "engine/media/Sprite.h"
#include "engine/ui/Appear.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/common/Skin.h"

namespace game::kit {

using engine::Object;

namespace {

// The look of every push button: lighter under the pointer, deep rose while pressed, grey and
// faded while it cannot be pressed, the gold-edged face while it is the chosen one.
void GiveButtonLook(engine::Selectable& button, engine::Image& face, engine::Text* label) {
  button.targetGraphic = &face;
  button.labelGraphic = label;
  button.tints.highlighted = engine::Color{1.0f, 0.9f, 0.94f, 1};
  button.tints.pressed = engine::Color{0.72f, 0.6f, 0.68f, 1};
  button.tints.disabled = engine::Color{0.62f, 0.58f, 0.6f, 0.55f};
  button.labelDisabledTint = engine::Color{1, 1, 1, 0.6f};
  button.selectedSprite = SkinSprite(button.app(), "ui_button_on");
}

}  // namespace

// On failure only the colour changes and the image keeps whatever sprite it had. On success the
// colour is reset to white so that an earlier fill does not tint the picture; a caller that wants
// a tint must set it after this returns.
bool Skin(engine::Image& image, std::string_view piece, engine::Color fallback) {
  auto sprite = SkinSprite(image.app(), piece);
  if (!sprite) {
    image.color = fallback;
    return false;
  }
  image.sprite = std::move(sprite);
  // The border is read through image.sprite because the local pointer has just been moved from.
  image.type =
      image.sprite->border.Empty() ? engine::Image::Type::Simple : engine::Image::Type::Sliced;
  image.color = engine::Color::White();
  return true;
}

bool DarkenedKeyArt(engine::Image& image, engine::Color fallback) {
  if (!Skin(image, "ui_keyart", fallback)) return false;
  // About what a plum shade of 60 % over the picture gives, as a multiply.
  image.color = engine::Color::Rgb(140, 136, 148);
  // As a multiply, a white pixel of the picture comes out as 140, 136, 148 and a black one stays
  // black.
  return true;
}

engine::Object* Icon(engine::Object* parent, std::string name, std::string_view glyph,
                     engine::Vec2 anchor, engine::Vec2 position, float size, engine::Color tint) {
  Object* o = parent->CreateChild(std::move(name));
  o->AddComponent<engine::RectTransform>().Place(anchor, position, {size, size});
  auto& image = o->AddComponent<engine::Image>();
  image.raycastTarget = false;
  image.preserveAspect = true;
  if (auto sprite = SkinSprite(o->app(), glyph)) {
    image.sprite = std::move(sprite);
    image.color = tint;
  } else {
    // Without its picture the image would be a solid square, so it is made clear. The object still
    // exists and keeps its place, and callers get a non-null result either way.
    image.color = engine::Color::Clear();
  }
  return o;
}

engine::Object* Panel(engine::Object* parent, std::string name, engine::Vec2 anchor,
                      engine::Vec2 position, engine::Vec2 size) {
  Object* o = parent->CreateChild(std::move(name));
  o->AddComponent<engine::RectTransform>().Place(anchor, position, size);
  Skin(o->AddComponent<engine::Image>(), "ui_panel", kPanel);
  o->AddComponent<engine::Appear>();
  return o;
}

engine::Object* CanvasRoot(engine::App& app, std::string name, int sortingOrder) {
  Object* root = app.CreateObject(std::move(name));
  root->AddComponent<engine::RectTransform>().Stretch();
  root->AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
  return root;
}

engine::Object* Fill(engine::Object* parent, std::string name) {
  Object* o = parent->CreateChild(std::move(name));
  o->AddComponent<engine::RectTransform>().Stretch();
  return o;
}

engine::Object* Fill(engine::Object* parent, std::string name, engine::Color color) {
  Object* o = Fill(parent, std::move(name));
  // kDim is a request more than a colour: it is swapped for the plum kScrim, which has the same
  // 0.6 alpha. Other colours are drawn as given.
  o->AddComponent<engine::Image>().color = color == kDim ? kScrim : color;
  // A dimmed layer is a popup or a panel over the screen: it comes in when it opens.
  if (color == kDim) o->AddComponent<engine::Appear>().holdSelf = true;
  return o;
}

engine::Object* Box(engine::Object* parent, std::string name, engine::Vec2 anchor,
                    engine::Vec2 position, engine::Vec2 size, engine::Color color) {
  Object* o = parent->CreateChild(std::move(name));
  o->AddComponent<engine::RectTransform>().Place(anchor, position, size);
  auto& image = o->AddComponent<engine::Image>();
  // A cream box is a panel: it gets the framed card.
  if (color == kPanel)
    Skin(image, "ui_panel", kPanel);
  else
    image.color = color == kDim ? kScrim : color;
  return o;
}

engine::Text& Label(engine::Object* parent, std::string name, Caption text, engine::Vec2 anchor,
                    engine::Vec2 position, engine::Vec2 size, int fontSize,
                    engine::TextAnchor alignment) {
  Object* o = parent->CreateChild(std::move(name));
  o->AddComponent<engine::RectTransform>().Place(anchor, position, size);
  auto& label = o->AddComponent<engine::Text>();
  // Keyed words go through ShowText so that they can follow a language change; plain text is
  // written straight into the widget and stays as it is.
  if (text.words)
    ShowText(&label, std::move(*text.words));
  else
    label.text = std::move(text.plain);
  label.fontSize = fontSize;
  label.alignment = alignment;
  label.color = kInk;
  // A text too long for its box wraps, then is drawn smaller until it fits.
  label.shrinkToFit = true;
  return label;
}

engine::Button& PushButton(engine::Object* parent, std::string name, Caption label,
                           engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
  Object* o = Box(parent, std::move(name), anchor, position, size, kButton);
  auto& face = *o->GetComponent<engine::Image>();
  Skin(face, "ui_button", kButton);
  // Leaves 12 units free at each side and 4 above and below, but never less than 8 by 8: a 200 by
  // 60 button gives its label 176 by 52, while a 20 by 10 one gives 8 by 8, not a negative width.
  engine::Vec2 inner{std::max(8.f, size.x - 24), std::max(8.f, size.y - 8)};
  auto& text = Label(o, "Text", std::move(label), kCenter, {0, 0}, inner, 28);
  text.color = engine::Color::White();
  auto& button = o->AddComponent<engine::Button>();
  GiveButtonLook(button, face, &text);
  return button;
}

engine::Button& SecondaryButton(engine::Object* parent, std::string name, Caption label,
                                engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
  // Made as a full push button first, so it keeps the tints and the selected picture set there;
  // only the face is replaced. The lookup below relies on the label child being named "Text".
  auto& button = PushButton(parent, std::move(name), std::move(label), anchor, position, size);
  if (Skin(*button.object().GetComponent<engine::Image>(), "ui_button_alt", kPanel))
    if (auto* text = button.object().Find("Text")->GetComponent<engine::Text>())
      text->color = kRoseInk;
  return button;
}

engine::Toggle& CheckBox(engine::Object* parent, std::string name, Caption label,
                         engine::Vec2 anchor, engine::Vec2 position) {
  Object* o = parent->CreateChild(std::move(name));
  o->AddComponent<engine::RectTransform>().Place(anchor, position, {520, 56});
  // Positions are centres measured from the row's left edge: the box covers 4 to 52, and the label
  // 80 to 520, ending exactly at the row's width.
  Object* box = Box(o, "Background", {0, 0.5f}, {28, 0}, {48, 48}, engine::Color::White());
  Skin(*box->GetComponent<engine::Image>(), "ui_field", engine::Color::White());
  Object* check = Box(box, "Checkmark", kCenter, {0, 0}, {32, 32}, kButton);
  // Skin leaves the mark white, so the button colour is put back as a tint. In the fallback it is
  // already that colour.
  if (Skin(*check->GetComponent<engine::Image>(), "icon_check", kButton))
    check->GetComponent<engine::Image>()->color = kButton;
  Label(o, "Label", std::move(label), {0, 0.5f}, {300, 0}, {440, 56}, 24,
        engine::TextAnchor::MiddleLeft);
  auto& toggle = o->AddComponent<engine::Toggle>();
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
  Skin(*o->GetComponent<engine::Image>(), "ui_field", engine::Color::White());
  auto& field = o->AddComponent<engine::InputField>();
  // The same split as in Label, but the words go to the placeholder and not to the text the player
  // types.
  if (placeholder.words)
    ShowPlaceholder(&field, std::move(*placeholder.words));
  else
    field.placeholder = std::move(placeholder.plain);
  return field;
}

std::shared_ptr<engine::Sprite> PlainSprite(std::string name, engine::Color color) {
  std::vector<std::uint8_t> rgba;
  // Four pixels of four bytes fill the 2 by 2 picture. Channels must lie between 0 and 1, as a
  // float beyond the byte's range has no defined conversion; fractions are cut off, so 0.5 becomes
  // 127.
  for (int i = 0; i < 4; ++i) {
    rgba.push_back(static_cast<std::uint8_t>(color.r * 255));
    rgba.push_back(static_cast<std::uint8_t>(color.g * 255));
    rgba.push_back(static_cast<std::uint8_t>(color.b * 255));
    rgba.push_back(static_cast<std::uint8_t>(color.a * 255));
  }
  return engine::SpriteFromPicture(engine::MakePicture(2, 2, std::move(rgba)), std::move(name));
}

// Offsets are taken from the frame's centre. At the default height of 420 the title covers -176 to
// -120, the rule sits at -110 and the message covers -85 to 45, which leaves 45 to 210 for
// buttons. The message's height is the frame's less 290, so a frame must be taller than that to
// show one.
engine::Object* Dialog(engine::Object* parent, std::string name, Caption title, Caption content,
                       engine::Vec2 frame) {
  engine::Object* panel = Fill(parent, std::move(name), kDim);
  Box(panel, "frame", kCenter, {0, 0}, frame, kPanel);
  // The title has its own band at the top; the message takes the middle, clear of the buttons
  // kept in the lower band.
  auto& heading = Label(panel, "title", std::move(title), kCenter, {0, -frame.y / 2 + 62},
                        {frame.x - 80, 56}, 32);
  heading.bold = true;
  Box(panel, "rule", kCenter, {0, -frame.y / 2 + 100}, {frame.x - 120, 2}, kGoldLine)
      ->GetComponent<engine::Image>()
      ->raycastTarget = false;
  Label(panel, "content", std::move(content), kCenter, {0, -20}, {frame.x - 80, frame.y - 290}, 26);
  // Has to start inactive: PopupManager::ShowPopUP returns early for a popup that is already
  // active, without writing it to the transcript.
  panel->SetActive(false);
  return panel;
}

// A missing child and a child without a Text give the same empty string. When both title and
// content come back empty, ShowPopUP logs the popup's object name instead.
std::string TextOfChild(const engine::Object& panel, std::string_view child) {
  Object* o = panel.Find(child);
  if (!o) return {};
  auto* text = o->GetComponent<engine::Text>();
  return text ? text->text : std::string();
}

}  // namespace game::kit
