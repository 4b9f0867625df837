#pragma once
// What the art list says about one picture, and how it is drawn.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/media/Picture.h"
#include "tools/contentgen/Canvas.h"
#include "tools/contentgen/TextPainter.h"

namespace contentgen {

// A standing person drawn from a few shapes (supporting characters, illustration figures).
struct FigureRecipe {
  float x = 0.5f;      // horizontal centre, 0..1 of the canvas width
  float feet = 0.95f;  // where the feet are, 0..1 of the canvas height
  float scale = 1;     // 1 = a figure as tall as 0.8 of a 720-pixel-high canvas
  Color coat = Color::Hex("#3a3f5c");
  Color hair = Color::Hex("#2b211c");
  Color skin = Color::Hex("#f1d2bd");
  std::string hairstyle = "short";  // short, long, bun
  std::string hat;                  // "", cap, top, chef, police
  bool dress = false;
  bool glasses = false;
  bool facingLeft = false;
};

struct PictureRecipe {
  std::string name;
  // scene, figure, object, illustration, thumb, card, button, icon
  std::string style;
  int width = 0, height = 0;  // 0: the style's usual size
  std::vector<Color> colors;  // palette; the style says what each entry is for
  std::vector<std::string> motifs;
  std::vector<FigureRecipe> figures;
  std::string object;  // the thing drawn by "object" and "thumb"
  std::string title, subtitle;
  std::uint32_t seed = 0;
};

// The usual width and height of a style.
void DefaultSize(const std::string& style, int& width, int& height);

// Draws the picture; unknown styles and motifs draw nothing beyond the background.
engine::Picture RenderPicture(const PictureRecipe& recipe, const TextPainter& text);

}  // namespace contentgen
