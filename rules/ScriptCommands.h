#pragma once
// The story script's command words: the prefix that makes a line a command, in the order the
// game tests them (the first match decides), and the 16-bit text unit where its payload starts.
// The game's line reader and the content linter both read this table, so a word the game
// learns is a word the linter knows.
//
//   for (const rules::ScriptCommand& c : rules::kScriptCommands)
//     if (line.starts_with(c.prefix)) ...             // the line's kind is c.kind
//   rules::CommandWord(c)                             // "배경" for "배경@"
#include <cstddef>
#include <string_view>

namespace rules {

enum class LineKind {
  PlayerLine,     // "[나]"
  SpeakerLine,    // "[" name "]" text
  Puppet,         // "캐릭터@"
  Place,          // "장소@"
  Background,     // "배경@"
  SubImage,       // "조연" (third character skipped) or "이미지@"
  EffectSound,    // "효과음@" or "사운드@"
  Music,          // "배경음악@"
  QuestionStart,  // "질문@"
  Answer,         // "답@"
  QuestionEnd,    // "질문끝@"
  Illustration,   // "일러스트@"
  Leave,          // "체포@"
  Costume,        // "의상@"
  Narration,      // anything else, including a "[" line without "]"
};

struct ScriptCommand {
  std::string_view prefix;
  LineKind kind;
  std::size_t payloadAt;  // in 16-bit text units
};

// Tested in this order; the first match decides. "[나]" and "[" lines are told apart before.
inline constexpr ScriptCommand kScriptCommands[] = {
    {"캐릭터@", LineKind::Puppet, 4},      {"장소@", LineKind::Place, 3},
    {"배경@", LineKind::Background, 3},    {"조연", LineKind::SubImage, 3},
    {"이미지@", LineKind::SubImage, 4},    {"효과음@", LineKind::EffectSound, 4},
    {"사운드@", LineKind::EffectSound, 4}, {"배경음악@", LineKind::Music, 5},
    {"질문@", LineKind::QuestionStart, 0}, {"답@", LineKind::Answer, 2},
    {"질문끝@", LineKind::QuestionEnd, 0}, {"일러스트@", LineKind::Illustration, 5},
    {"체포@", LineKind::Leave, 0},         {"의상@", LineKind::Costume, 3},
};

// A command's word without its "@" ("배경" for "배경@").
constexpr std::string_view CommandWord(const ScriptCommand& command) {
  std::string_view word = command.prefix;
  if (!word.empty() && word.back() == '@') word.remove_suffix(1);
  return word;
}

// The prefix of the first command of a kind ("답@" for Answer); empty for the text kinds.
constexpr std::string_view CommandPrefix(LineKind kind) {
  for (const ScriptCommand& command : kScriptCommands)
    if (command.kind == kind) return command.prefix;
  return {};
}

}  // namespace rules
