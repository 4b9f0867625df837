#include "game/story/ScriptLine.h"

#include "engine/core/Split.h"
#include "game/story/TextUnits.h"

namespace game {

namespace {

struct Prefix {
  std::string_view text;
  LineKind kind;
  size_t payloadAt;  // in 16-bit units
};

// Tested in this order; the first match decides. "[나]" and "[" are handled before.
constexpr Prefix kCommands[] = {
    {"캐릭터@", LineKind::Puppet, 4},      {"장소@", LineKind::Place, 3},
    {"배경@", LineKind::Background, 3},    {"조연", LineKind::SubImage, 3},
    {"이미지@", LineKind::SubImage, 4},    {"효과음@", LineKind::EffectSound, 4},
    {"사운드@", LineKind::EffectSound, 4}, {"배경음악@", LineKind::Music, 5},
    {"질문@", LineKind::QuestionStart, 0}, {"답@", LineKind::Answer, 2},
    {"질문끝@", LineKind::QuestionEnd, 0}, {"일러스트@", LineKind::Illustration, 5},
    {"체포@", LineKind::Leave, 0},         {"의상@", LineKind::Costume, 3},
};

bool HasPayload(LineKind kind) {
  return kind != LineKind::QuestionStart && kind != LineKind::QuestionEnd &&
         kind != LineKind::Leave;
}

}  // namespace

ScriptLine ClassifyLine(std::string_view line) {
  ScriptLine out;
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
    for (const Prefix& p : kCommands) {
      if (!StartsWith(line, p.text)) continue;
      out.kind = p.kind;
      out.command = p.text;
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
