// Story scripts come from the game API: the reply's episode record (the quick reader checked
// against the JSON document), then every line of its content through the line grammar, the
// payload readers, the name replacement, the text-unit positions and the style tags.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/RichText.h"
#include "game/story/EpisodeReply.h"
#include "game/story/EpisodeScript.h"
#include "game/story/ReplaceName.h"
#include "game/story/ScriptLine.h"
#include "game/story/TextUnits.h"
#include "game/story/Utf8Check.h"

namespace {

// What the quick reader reads, the document reads the same; the UTF-8 check judges as the JSON
// parser does, in every way this processor has.
void CheckAgainstTheDocument(std::string_view text) {
  std::string plain(text);  // the bytes as a JSON string's own characters
  for (char& c : plain)
    if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20) c = 'a';
  const bool wellFormed = nlohmann::json::accept("\"" + plain + "\"");
  if (game::IsWellFormedUtf8(text) != wellFormed) __builtin_trap();
  for (game::Utf8Way way : game::Utf8WaysHere())
    if (game::IsWellFormedUtf8(text, way) != wellFormed) __builtin_trap();

  auto quick = game::ReadEpisodeReply(text);
  if (!quick) return;
  nlohmann::json json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!json.is_object() || !json.contains("data") || !json["data"].is_array() ||
      json["data"].empty() || !json["data"][0].is_object())
    __builtin_trap();
  const nlohmann::json& record = json["data"][0];
  const std::pair<const char*, const std::string*> members[] = {{"content", &quick->content},
                                                                {"story", &quick->story},
                                                                {"character", &quick->character},
                                                                {"episode", &quick->episode},
                                                                {"title", &quick->title}};
  for (auto [name, value] : members)
    if (!record.contains(name) || !record[name].is_string() ||
        record[name].get_ref<const std::string&>() != *value)
      __builtin_trap();
  std::vector<std::string> lines = game::SplitScriptLines(quick->content);
  if (quick->lines != lines) __builtin_trap();
  std::optional<std::string> illustration;
  for (const std::string& line : lines)
    if (line.rfind("일러스트@", 0) == 0) illustration = line;
  if (quick->illustrationLine != illustration) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckAgainstTheDocument(text);
  auto script = game::ParseEpisodeScript(text);
  // Without a record the bytes are read as a script's content.
  const std::vector<std::string> lines = script ? script->lines : game::SplitScriptLines(text);
  for (const std::string& line : lines) {
    const game::ScriptLine parsed = game::ClassifyLine(line);
    const std::string named = game::ReplaceName(parsed.payload, "아가씨");
    // Typing positions are counted in units and cut in units: both must agree.
    if (game::UnitCount(named) != game::ToUnits(named).size()) __builtin_trap();
    game::UnitsFrom(named, game::UnitCount(named) / 2);
    engine::ParseRichText(named, engine::TextStyle{}, true);
    game::SplitPieces(parsed.payload);
    if (auto puppet = game::ParsePuppetPayload(parsed.payload)) game::PuppetSlot(puppet->name);
    if (auto costume = game::ParseCostumePayload(parsed.payload)) game::PuppetSlot(costume->puppet);
    game::PuppetSlot(parsed.speaker);
  }
  return 0;
}
