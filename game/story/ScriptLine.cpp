/*
 * Sorts a script line into a kind and payload by its opening characters, then offers parsers that
 * cut command payloads further. Bracketed lines are settled before the command table is tried, and
 * whatever matches nothing becomes narration, so every line gets a kind.
 */
#include "game/story/ScriptLine.h"

#include "engine/core/Split.h"
#include "game/story/TextUnits.h"

namespace game {

namespace {

bool HasPayload(LineKind kind) {
  return kind != LineKind::QuestionStart && kind != LineKind::QuestionEnd &&
         kind != LineKind::Leave;
}

}  // namespace

ScriptLine ClassifyLine(std::string_view line) {
  ScriptLine out;
  // Must precede the general bracket test, which would otherwise take this as a speaker named "나".
  // The 3 counts 16-bit units, not UTF-8 bytes.
  if (StartsWith(line, "[나]")) {
    out.kind = LineKind::PlayerLine;
    out.command = "[나]";
    out.payload = UnitsFrom(line, 3);
    return out;
  }
  if (StartsWith(line, "[")) {
    size_t close = line.find(']');
    if (close != std::string_view::npos) {
      out.kind = LineKind::SpeakerLine;
      out.command = "[";
      out.speaker = ValidUtf8(line.substr(1, close - 1));
      out.payload = ValidUtf8(line.substr(close + 1));
      return out;
    }
    // An unclosed bracket is plain narration.
  } else {
    // The first matching prefix wins, so a longer command must stand before a shorter one that
    // begins it.
    for (const rules::ScriptCommand& p : rules::kScriptCommands) {
      if (!StartsWith(line, p.prefix)) continue;
      out.kind = p.kind;
      out.command = p.prefix;
      if (HasPayload(p.kind)) out.payload = UnitsFrom(line, p.payloadAt);
      return out;
    }
  }
  out.kind = LineKind::Narration;
  out.payload = ValidUtf8(line);
  return out;
}

std::vector<std::string> SplitPieces(std::string_view payload) {
  return engine::SplitAt(payload, '_');
}

std::optional<PuppetOrder> ParsePuppetPayload(std::string_view payload) {
  if (payload == "99") return PuppetOrder{true, {}, {}};
  auto pieces = SplitPieces(payload);
  // "A_smile_x" gives name "A" and motion "smile"; "A" alone gives nothing.
  if (pieces.size() < 2) return std::nullopt;
  return PuppetOrder{false, pieces[0], pieces[1]};
}

std::optional<CostumeOrder> ParseCostumePayload(std::string_view payload) {
  auto pieces = SplitPieces(payload);
  if (pieces.size() < 2) return std::nullopt;
  return CostumeOrder{pieces[0], pieces[1]};
}

std::optional<int> PuppetSlot(std::string_view name) {
  if (name.empty() || name[0] < 'A' || name[0] > 'E') return std::nullopt;
  return name[0] - 'A';
}

}  // namespace game
