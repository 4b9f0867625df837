#pragma once
// The interface pictures the client ships with: 9-slice frames for panels, buttons, cards and
// chips ("skin"), line icons ("glyph"), the logo ("logo") and the title screen's key art
// ("keyart", a softened scene).
#include "tools/contentgen/Canvas.h"
#include "tools/contentgen/PictureRecipe.h"
#include "tools/contentgen/TextPainter.h"

namespace contentgen {

bool IsSkinStyle(const std::string& style);
void DrawSkinPicture(Canvas& canvas, const PictureRecipe& recipe, const TextPainter& text);
// Softens everything drawn so far: a box blur of the given radius, three passes.
void Blur(Canvas& canvas, int radius);

}  // namespace contentgen
