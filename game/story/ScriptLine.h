#pragma once
// The grammar of one script line: its kind, found by testing the prefixes in a fixed order,
// and its payload, cut at a fixed 16-bit unit position.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/ScriptCommands.h"

namespace game {

// The kinds of line, with the command words that make them, are the script format's own
// (rules/ScriptCommands.h), shared with the content linter.
using rules::LineKind;

struct ScriptLine {
  LineKind kind = LineKind::Narration;
  // The prefix that decided the kind ("조연", "이미지@", "[나]", "[", ...); empty for narration.
  std::string_view command;
  // A text line's text (before the name replacement), an answer's label, or a command's
  // payload; empty for the kinds whose payload is ignored.
  std::string payload;
  std::string speaker;  // SpeakerLine only
};

ScriptLine ClassifyLine(std::string_view line);

inline bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The pieces of a payload cut at every "_".
std::vector<std::string> SplitPieces(std::string_view payload);

// A puppet line's order: "99" takes every puppet off; otherwise name and motion, further
// pieces ignored. Nothing for a payload without "_".
struct PuppetOrder {
  bool clearAll = false;
  std::string name;
  std::string motion;
};
std::optional<PuppetOrder> ParsePuppetPayload(std::string_view payload);

// A costume payload's puppet name and costume id; nothing without "_".
struct CostumeOrder {
  std::string puppet;
  std::string costume;
};
std::optional<CostumeOrder> ParseCostumePayload(std::string_view payload);

// Character slot 0..4 of a puppet name "A".."E" (by its first letter); nothing for others.
std::optional<int> PuppetSlot(std::string_view name);

}  // namespace game
