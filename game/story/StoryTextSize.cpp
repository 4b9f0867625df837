/*
 * Turns the player's text size setting into a look and back into its stored word. ChooseTextSize
 * is the path for a change: it logs it, saves it and restyles the open story text, while
 * StoredTextSize reads the setting back through TextSizeFromPref, so an unknown word ends as
 * Normal.
 */
#include "game/story/StoryTextSize.h"

#include "engine/core/App.h"
#include "engine/core/Prefs.h"
#include "engine/ui/Graphic.h"
#include "game/story/GetScript.h"

namespace game {

TextSize TextSizeFromPref(std::string_view value) {
  if (value == "small") return TextSize::Small;
  if (value == "large") return TextSize::Large;
  return TextSize::Normal;
}

const char* PrefText(TextSize size) {
  switch (size) {
    case TextSize::Small:
      return "small";
    case TextSize::Large:
      return "large";
    case TextSize::Normal:
      break;
  }
  return "normal";
}

TextSize StoredTextSize(engine::App& app) {
  return TextSizeFromPref(app.prefs().GetString(kTextSizePref, "normal"));
}

void ApplyTextSize(engine::Text& text, TextSize size) {
  struct Look {
    int fontSize;
    float lineSpacing;
  };
  constexpr Look kSmall{24, 1.0f}, kNormal{28, 1.0f}, kLarge{34, 1.15f};
  const Look look = size == TextSize::Small ? kSmall : size == TextSize::Large ? kLarge : kNormal;
  text.fontSize = look.fontSize;
  text.lineSpacing = look.lineSpacing;
  text.shrinkToFit = true;
}

void ChooseTextSize(engine::App& app, TextSize size) {
  // The old value has to be read before SetString below, or the comparison would never see a
  // change.
  if (StoredTextSize(app) != size)
    app.transcript().Write("setting", std::string("textsize ") + PrefText(size));
  app.prefs().SetString(kTextSizePref, PrefText(size));
  app.prefs().Save();
  if (GetScript* script = GetScript::ins.get(); script && script->ScriptText)
    ApplyTextSize(*script->ScriptText, size);
}

}  // namespace game
