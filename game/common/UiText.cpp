/*
 * Turns interface keys into words by looking them up in one of two tables, filling the marks in
 * what it finds, and handing keyed texts to widgets. Tr passes the current language to TrIn, which
 * picks the table, finds the key and runs Fill. ShowText and ShowPlaceholder instead hand the key
 * and its values to a LocalText component on the widget's object, and RedrawTexts later finds
 * those components again when the language has changed.
 */
#include "game/common/UiText.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "game/common/GameManager.h"
#include "game/common/LocalText.h"
#include "rules/GameRules.h"

namespace game {

namespace {

using Table = std::unordered_map<std::string_view, std::string_view>;

// Keys and words are views, not copies, so the text behind the entries must outlive the table. If
// a key occurs twice, emplace keeps the first entry.
Table Index(std::span<const UiWords> entries) {
  Table table;
  for (const UiWords& entry : entries) table.emplace(entry.key, entry.text);
  return table;
}

// Both tables are built on the first call, whichever language it asks for, and kept until the
// process ends.
const Table& TableOf(std::string_view lang) {
  static const Table korean = Index(KoreanTexts());
  static const Table english = Index(EnglishTexts());
  return lang == "ko" ? korean : english;
}

// Marks the tables write for the game's prices and limits, so each number is written once
// (rules/GameRules.h) and a price change reaches every text that names it.
struct RuleMark {
  std::string_view mark;
  int value;
};
// Each mark ends in its own brace, so none is the start of another and their order does not
// matter.
constexpr RuleMark kRuleMarks[] = {
    {"{episodePrice}", rules::kEpisodePrice},
    {"{slotPrice}", rules::kSlotPrice},
    {"{namePrice}", rules::kNameChangePrice},
    {"{slotLimit}", rules::kSlotLimit},
};

// "{0}", "{1}", ... take the values in order, the rule marks their values; a mark without a
// value stays as it is.
std::string Fill(std::string_view words, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(words.size());
  for (size_t i = 0; i < words.size(); ++i) {
    if (words[i] != '{') {
      out += words[i];
      continue;
    }
    // Only a single digit is a value mark. With the one value "3", "{0} of {1}" becomes "3 of
    // {1}", and "{10}" is copied unchanged.
    if (i + 2 < words.size() && words[i + 2] == '}' && words[i + 1] >= '0' && words[i + 1] <= '9') {
      size_t n = static_cast<size_t>(words[i + 1] - '0');
      if (n < args.size()) {
        // Inserted values are not scanned again, so a "{1}" inside a value stays literal.
        out += args[n];
        i += 2;
        continue;
      }
    }
    const std::string_view rest = words.substr(i);
    const auto rule = std::find_if(std::begin(kRuleMarks), std::end(kRuleMarks),
                                   [&](const RuleMark& r) { return rest.starts_with(r.mark); });
    if (rule != std::end(kRuleMarks)) {
      out += std::to_string(rule->value);
      // The loop's own ++i takes the last character: "{slotPrice}" has 11, so i moves by 10 here.
      i += rule->mark.size() - 1;
      continue;
    }
    out += words[i];
  }
  return out;
}

// Reusing the component keeps one LocalText per object, so a second text shown on a widget goes to
// the same component as the first.
LocalText& LocalTextOf(engine::Object& object) {
  if (auto* existing = object.GetComponent<LocalText>()) return *existing;
  return object.AddComponent<LocalText>();
}

}  // namespace

std::string_view InterfaceLanguage(std::string_view lang) {
  return lang == "ko" ? "ko" : "en";
}

std::string TrIn(std::string_view lang, std::string_view key,
                 const std::vector<std::string>& args) {
  const Table& table = TableOf(InterfaceLanguage(lang));
  if (auto it = table.find(key); it != table.end()) return Fill(it->second, args);
  engine::Log::Warning(engine::Cat("no interface text for ", key));
  return std::string(key);
}

std::string Tr(std::string_view key, const std::vector<std::string>& args) {
  return TrIn(GameManager::CurrentLang(), key, args);
}

void ShowText(engine::Text* widget, UiText text) {
  if (!widget) return;
  LocalTextOf(widget->object()).Show(std::move(text), LocalText::Target::Text);
}

void ShowPlaceholder(engine::InputField* field, UiText text) {
  if (!field) return;
  LocalTextOf(field->object()).Show(std::move(text), LocalText::Target::Placeholder);
}

void RedrawTexts(engine::App& app) {
  for (engine::Object* root : app.Roots())
    for (LocalText* text : root->GetComponentsInChildren<LocalText>(true)) text->Redraw();
}

}  // namespace game
