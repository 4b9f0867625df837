#pragma once
// The interface's words, one table per language, looked up by key. The language in force
// (GameManager::Lang) picks the table: "ko" reads the Korean one, every other content language
// the English one. Texts the server sends (notices, banners, episode titles) are shown as sent
// and never go through these tables.
//
//   Tr("settings.title")                       // "설정" or "Settings"
//   Tr("shop.free.reward", {"30"})             // "{0}" and on take the values in order
//   kit::Label(frame, "heading", Ui("settings.title"), ...);  // stays in the language in force
//   ShowText(popupTitle, Ui("load.title"));    // the same for a text set by a controller
//
// Every key is in both tables (a test holds them to the same keys); the Korean entries are the
// game's own words and the English ones say the same to a player who does not read Korean.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class App;
class Text;
class InputField;
}  // namespace engine

namespace game {

// One entry of a language's table.
struct UiWords {
  std::string_view key;
  std::string_view text;
};
std::span<const UiWords> KoreanTexts();
std::span<const UiWords> EnglishTexts();

// A text of the interface by key, with the values for its "{0}", "{1}", ... marks.
struct UiText {
  std::string key;
  std::vector<std::string> args;
};
inline UiText Ui(std::string key, std::vector<std::string> args = {}) {
  return UiText{std::move(key), std::move(args)};
}

// The table a content language reads: "ko" for Korean, "en" for every other code.
std::string_view InterfaceLanguage(std::string_view lang);
// The words of a key in a language, the marks filled. A key that is in no table is logged
// and shown as the key itself, so a missing entry is visible rather than blank.
std::string TrIn(std::string_view lang, std::string_view key,
                 const std::vector<std::string>& args = {});
// The same in the language in force.
std::string Tr(std::string_view key, const std::vector<std::string>& args = {});
inline std::string Tr(const UiText& text) {
  return Tr(text.key, text.args);
}

// Shows the words of `text` on the widget and keeps them in the language in force: a later
// change of language redraws them, until something else is written into the widget.
void ShowText(engine::Text* widget, UiText text);
void ShowPlaceholder(engine::InputField* field, UiText text);
// Redraws every text shown through ShowText (and the scene kit's keyed labels), on every
// object of the app, shown or hidden: called when the language in force changes.
void RedrawTexts(engine::App& app);

}  // namespace game
