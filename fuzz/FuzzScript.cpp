// Story scripts come from the game API: the reply's episode record, then every line of its
// content through the line grammar, the payload readers, the name replacement, the text-unit
// positions and the style tags.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/RichText.h"
#include "game/story/EpisodeScript.h"
#include "game/story/ReplaceName.h"
#include "game/story/ScriptLine.h"
#include "game/story/TextUnits.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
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
