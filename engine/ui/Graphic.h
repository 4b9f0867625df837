#pragma once
// Drawn widgets: Image (a sprite or a plain colour) and Text.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/ui/Color.h"

namespace engine {

struct Sprite;

class Graphic : public Behaviour {
 public:
  Color color = Color::White();
  bool raycastTarget = true;  // takes pointer hits (and blocks what lies below)
  // Multiplied into `color` when drawn; a Selectable sets it for its state.
  Color stateTint = Color::White();
  Color DrawnColor() const {
    return {color.r * stateTint.r, color.g * stateTint.g, color.b * stateTint.b,
            color.a * stateTint.a};
  }
};

class Image : public Cloneable<Image, Graphic> {
 public:
  // Sliced: the sprite's border stays its size (in canvas units) and the middle stretches.
  enum class Type { Simple, Filled, Sliced };
  std::shared_ptr<Sprite> sprite;  // null: a plain rectangle of `color`
  // Drawn instead of `sprite` while set (a Selectable's selected look).
  std::shared_ptr<Sprite> overrideSprite;
  const Sprite* DrawnSprite() const { return overrideSprite ? overrideSprite.get() : sprite.get(); }
  Type type = Type::Simple;
  float fillAmount = 1;  // Filled: the visible fraction, from the left
  bool preserveAspect = false;
};

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

class Text : public Cloneable<Text, Graphic> {
 public:
  Text() { raycastTarget = false; }
  std::string text;  // UTF-8; may carry <size=N>, <color=#RRGGBB> and <b> tags when richText
  int fontSize = 28;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
  bool wrap = true;
  bool bold = false;
  float lineSpacing = 1;
  // Drawn smaller, down to kMinFitSize, while the wrapped lines would be taller than the box
  // or a word would have to be broken between characters to fit its width.
  bool shrinkToFit = false;
  // The whole text a typed line is growing towards: while `text` is the start of it, the
  // lines break where they will once it is whole, so no word jumps to the next line mid-way.
  std::string layoutText;
  // What of layoutText is still to come ("" unless text is the start of it).
  std::string_view PendingTail() const {
    if (layoutText.size() <= text.size() || layoutText.compare(0, text.size(), text) != 0)
      return {};
    return std::string_view(layoutText).substr(text.size());
  }
  static constexpr int kMinFitSize = 12;
};

}  // namespace engine
