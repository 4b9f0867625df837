#pragma once
// Small helpers the scene builders lay widgets out with (canvas 720 x 1280, y down).
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/media/Geometry.h"
#include "engine/ui/Color.h"
#include "engine/ui/Graphic.h"
#include "game/common/UiText.h"

namespace engine {
class App;
class Button;
class Slider;
class Toggle;
class InputField;
struct Sprite;
}  // namespace engine

namespace game::kit {

// A widget's words: an interface text by key (Ui("...")), which stays in the language in force,
// or plain text shown as it is (a name, a number, a text the server sent).
struct Caption {
  Caption(const char* text) : plain(text) {}
  Caption(std::string text) : plain(std::move(text)) {}
  Caption(UiText text) : words(std::move(text)) {}
  std::string plain;
  std::optional<UiText> words;
};

// A root that fills the canvas, drawn at the given sorting order.
engine::Object* CanvasRoot(engine::App& app, std::string name, int sortingOrder = 0);
// An object filling its parent; with a colour it draws (and takes touches) as a plain image.
// In kDim it is a popup's or panel's dimming, and what is on it rises and fades in on opening.
engine::Object* Fill(engine::Object* parent, std::string name);
engine::Object* Fill(engine::Object* parent, std::string name, engine::Color color);
// A rectangle of the given size around a point of the parent (anchor fraction + offset).
engine::Object* Box(engine::Object* parent, std::string name, engine::Vec2 anchor,
                    engine::Vec2 position, engine::Vec2 size, engine::Color color);
engine::Text& Label(engine::Object* parent, std::string name, Caption text, engine::Vec2 anchor,
                    engine::Vec2 position, engine::Vec2 size, int fontSize = 28,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// A button with a background and a centred label child "Text". It shows hover, pressed,
// disabled and selected (`Selectable::selected`) looks.
engine::Button& PushButton(engine::Object* parent, std::string name, Caption label,
                           engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size);
// The same with the quieter look: cream with a rose edge (cancel, close, the other choice).
engine::Button& SecondaryButton(engine::Object* parent, std::string name, Caption label,
                                engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size);
// A framed cream panel (the 9-slice card); plain cream without the interface pictures. It rises
// and fades in when it opens.
engine::Object* Panel(engine::Object* parent, std::string name, engine::Vec2 anchor,
                      engine::Vec2 position, engine::Vec2 size);
// A line icon ("icon_coin", "icon_lock", ...) of the given size, tinted; takes no touches.
engine::Object* Icon(engine::Object* parent, std::string name, std::string_view glyph,
                     engine::Vec2 anchor, engine::Vec2 position, float size,
                     engine::Color tint = engine::Color::White());
// Puts an interface picture (a 9-slice frame when it has a border) on an image; without the
// interface pictures the image is drawn in `fallback` instead. True when the picture is on.
bool Skin(engine::Image& image, std::string_view piece, engine::Color fallback);
// The title's key art, darkened towards plum, as the ground of a menu screen. The darkening is
// the picture's own tint: one copy, where a shade over it cost a second full-screen blend.
bool DarkenedKeyArt(engine::Image& image, engine::Color fallback);
engine::Toggle& CheckBox(engine::Object* parent, std::string name, Caption label,
                         engine::Vec2 anchor, engine::Vec2 position);
engine::Slider& Bar(engine::Object* parent, std::string name, engine::Vec2 anchor,
                    engine::Vec2 position, engine::Vec2 size);
engine::InputField& Field(engine::Object* parent, std::string name, Caption placeholder,
                          engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size);

// A small picture of one colour (a widget's look that is only a colour, such as a tab's).
std::shared_ptr<engine::Sprite> PlainSprite(std::string name, engine::Color color);

// A dimmed panel taking every touch under it, with a frame, a title and a message (children
// "title" and "content"); hidden until shown.
engine::Object* Dialog(engine::Object* parent, std::string name, Caption title, Caption content,
                       engine::Vec2 frame = {600, 420});

// A panel's text child by name ("" when missing), for the transcript.
std::string TextOfChild(const engine::Object& panel, std::string_view child);

inline constexpr engine::Vec2 kCenter{0.5f, 0.5f};
inline constexpr engine::Color kDim = engine::Color::Rgb(0, 0, 0, 0.6f);
inline constexpr engine::Color kPanel = engine::Color::Rgb(250, 244, 236);
inline constexpr engine::Color kButton = engine::Color::Rgb(196, 120, 150);
inline constexpr engine::Color kInk = engine::Color::Rgb(60, 40, 50);
inline constexpr engine::Color kPlum = engine::Color::Rgb(42, 31, 45);
inline constexpr engine::Color kScrim = engine::Color::Rgb(42, 31, 45, 0.6f);  // under popups
inline constexpr engine::Color kDeepRose = engine::Color::Rgb(142, 74, 102);
inline constexpr engine::Color kRoseInk = engine::Color::Rgb(142, 74, 102);  // text on cream
inline constexpr engine::Color kBlush = engine::Color::Rgb(241, 220, 228);
inline constexpr engine::Color kGold = engine::Color::Rgb(217, 179, 108);
inline constexpr engine::Color kGoldLine = engine::Color::Rgb(217, 179, 108, 0.7f);
inline constexpr engine::Color kMuted = engine::Color::Rgb(138, 128, 136);

}  // namespace game::kit
