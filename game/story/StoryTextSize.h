#pragma once
// The story text's size, a player setting ("textsize": "small", "normal", "large"; normal is
// the screen's own look). Larger sizes get more line spacing, and the text shrinks back while
// it would not fit its box, so no glyph ever leaves the box.
#include <string>
#include <string_view>

namespace engine {
class App;
class Text;
}  // namespace engine

namespace game {

enum class TextSize { Small, Normal, Large };

inline constexpr const char* kTextSizePref = "textsize";
TextSize TextSizeFromPref(std::string_view value);  // anything else: Normal
const char* PrefText(TextSize size);
TextSize StoredTextSize(engine::App& app);
// The story text's look at this size.
void ApplyTextSize(engine::Text& text, TextSize size);
// Stores the size (transcript `setting textsize VALUE` when it changed) and applies it to the
// story screen's text if it is open.
void ChooseTextSize(engine::App& app, TextSize size);

}  // namespace game
