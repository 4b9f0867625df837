/*
 * Checks one story script line by line and collects errors and warnings with their line numbers.
 * Each line is classified by the game's own parser, so the checks see the kind and payload the
 * game would act on. Names are looked up in the sets the caller supplies, and a set that is absent
 * turns its lookup off. Some rules span lines, so the linter carries the open question block and
 * the last character puppet from one line to the next. Since some findings point back to an
 * earlier line, the list is sorted by line at the end.
 */
#include "tools/lint/ScriptLint.h"

#include <algorithm>
#include <cctype>

#include "game/story/EpisodeScript.h"
#include "game/story/ScriptLine.h"
#include "game/story/TextUnits.h"
#include "rules/ScriptCommands.h"

namespace lint {
namespace {

using game::StartsWith;

// The cast to unsigned char is needed because UTF-8 bytes of Hangul can be negative as plain char,
// which std::tolower does not accept.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// A narration line with an "@" soon after its start that begins with a command's word ("배경 @",
// "질문 끝@"), or whose text before the "@" is the start of one ("효과@" for "효과음@"), is most
// likely a misspelt command. The words are the game's own (rules/ScriptCommands.h).
bool LooksLikeCommand(std::string_view line, std::size_t at) {
  // `at` must be the position of the "@" in `line`; the head is what stands before it, without
  // trailing blanks.
  std::string_view head = line.substr(0, at);
  while (!head.empty() && std::isspace(static_cast<unsigned char>(head.back())))
    head.remove_suffix(1);
  // Characters, not bytes: one Hangul syllable is too short to say which command it meant.
  const auto characters = std::count_if(head.begin(), head.end(), [](char c) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are left out of the count. "효과" is six
    // bytes, four of them continuation bytes, so it counts as two characters and is just long
    // enough for the prefix test below.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  });
  for (const rules::ScriptCommand& command : rules::kScriptCommands) {
    const std::string_view word = rules::CommandWord(command);
    if (StartsWith(line, word)) return true;
    if (characters >= 2 && StartsWith(word, head)) return true;
  }
  return false;
}

// Good for one script: Run moves the issues out and leaves the question and puppet state as the
// last line set it, so a second script needs a new object.
class Linter {
 public:
  // Keeps a reference only, so the context must outlive the linter.
  Linter(const LintContext& context) : ctx_(context) {}

  std::vector<Issue> Run(std::string_view content) {
    if (StartsWith(content, "\xEF\xBB\xBF")) content.remove_prefix(3);  // the server drops a BOM
    lines_ = game::SplitScriptLines(content);
    for (std::size_t i = 0; i < lines_.size(); ++i) Check(static_cast<int>(i) + 1, lines_[i]);
    // Can only be known after the last line; the issue goes to the line where the question began.
    if (inQuestion_) {
      Add(questionLine_, Severity::Error,
          "question without \"질문끝@\": the choice box never opens");
    }
    // The size test keeps a script that is nothing but one empty line from being reported.
    if (lines_.size() > 1 && lines_.back().empty()) {
      Add(static_cast<int>(lines_.size()), Severity::Warning,
          "the script ends with a line feed: its last line is an empty narration the player must "
          "touch past");
    }
    // Question issues are added later than the line they name, so the list is not in line order by
    // itself. The stable sort keeps issues of the same line in the order they were found.
    std::stable_sort(issues_.begin(), issues_.end(),
                     [](const Issue& a, const Issue& b) { return a.line < b.line; });
    return std::move(issues_);
  }

 private:
  void Add(int line, Severity severity, std::string message) {
    issues_.push_back({line, severity, std::move(message)});
  }

  // Checks that `name` is in the bundle of a kind; a name that only differs in case or in
  // surrounding blanks gets a hint.
  void CheckName(int n, const std::optional<std::set<std::string>>& names, std::string_view bundle,
                 std::string_view name) {
    // Tested before the set, so an empty name is an error even when the bundle's contents are
    // unknown.
    if (name.empty()) {
      Add(n, Severity::Error,
          std::string("empty asset name for the ") + std::string(bundle) + " bundle");
      return;
    }
    if (!names || names->contains(std::string(name))) return;
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "..." + std::string.
    std::string message = "\"";
    message.append(name).append("\" is not in the episode's ").append(bundle).append(" bundle");
    const std::string folded = Lower(name);
    for (const std::string& have : *names) {
      std::string_view trimmed = name;
      while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.back())))
        trimmed.remove_suffix(1);
      while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.front())))
        trimmed.remove_prefix(1);
      // Case and blanks are tried separately: "rain" and " Rain" both lead to the hint "Rain". The
      // first match in the set's order is the one shown.
      if (Lower(have) == folded || have == trimmed) {
        message += " (it has \"" + have + "\")";
        break;
      }
    }
    Add(n, Severity::Error, std::move(message));
  }

  // Takes the line by value because a trailing carriage return is cut from this copy while lines_
  // keeps the original.
  void Check(int n, std::string line) {
    if (!line.empty() && line.back() == '\r') {
      Add(n, Severity::Error, "line ends with a carriage return, which becomes part of the line");
      line.pop_back();  // said once; the rest of the line is checked as meant
    }
    // The game's own reading of the line: its kind and the payload it will act on.
    const game::ScriptLine parsed = game::ClassifyLine(line);
    const std::string& payload = parsed.payload;
    // Runs before the switch, so it sees the state the previous lines left. A count of 0 means the
    // line just before opened the question; anything but an answer here is the error, a second
    // question or the end of the block included.
    if (inQuestion_ && answersSinceQuestion_ == 0 && parsed.kind != game::LineKind::Answer) {
      Add(n, Severity::Error, "the first \"답@\" must come directly after \"질문@\"");
      answersSinceQuestion_ = -1;  // said once per question
    }
    switch (parsed.kind) {
      case game::LineKind::PlayerLine:
        break;
      case game::LineKind::SpeakerLine:
        if (parsed.speaker.empty()) Add(n, Severity::Warning, "speaker line with an empty name");
        break;
      case game::LineKind::Puppet:
        CheckPuppet(n, payload);
        break;
      case game::LineKind::Place:
        break;
      case game::LineKind::Background:
        CheckName(n, ctx_.assets.backgrounds, "background", payload);
        break;
      case game::LineKind::SubImage:
        // Gets the whole line rather than the payload, because the check depends on a character's
        // position in the line.
        if (parsed.command == "조연") CheckSupportingCast(n, line);
        CheckName(n, ctx_.assets.subImages, "subimg", payload);
        break;
      case game::LineKind::EffectSound:
        CheckName(n, ctx_.assets.effects, "effectsound", payload);
        break;
      case game::LineKind::Music:
        CheckName(n, ctx_.assets.music, "backsound", payload);
        break;
      case game::LineKind::QuestionStart:
        if (inQuestion_) {
          Add(n, Severity::Error, "question inside a question block (questions do not nest)");
        }
        // A nested question also starts afresh: the counts and the line to blame now belong to the
        // newer one, and a single end line closes the block.
        inQuestion_ = true;
        questionLine_ = n;
        answersSinceQuestion_ = 0;
        answers_ = 0;
        break;
      case game::LineKind::Answer:
        if (!inQuestion_) {
          Add(n, Severity::Error, "answer outside a question block");
          break;
        }
        ++answers_;
        // Stays at -1 after the error was given, so that later answers don't bring it back to 0
        // and cause a second report. That is why answers_ is counted separately.
        if (answersSinceQuestion_ >= 0) ++answersSinceQuestion_;
        // Equality, not "more than five", so that a seventh or eighth answer doesn't repeat the
        // error.
        if (answers_ == 6) {
          Add(questionLine_, Severity::Error, "question with more than five answers");
        }
        if (payload.empty()) Add(n, Severity::Warning, "answer with an empty label");
        break;
      case game::LineKind::QuestionEnd:
        if (!inQuestion_) Add(n, Severity::Error, "\"질문끝@\" outside a question block");
        inQuestion_ = false;
        break;
      case game::LineKind::Illustration:
        // An illustration must pass two lookups: its picture in the background bundle and its name
        // in the route's gallery. The empty name is left out of the second, as CheckName has
        // already reported it.
        CheckName(n, ctx_.assets.backgrounds, "background", payload);
        if (ctx_.galleryIllustrations && !payload.empty() &&
            !ctx_.galleryIllustrations->contains(payload)) {
          Add(n, Severity::Error,
              "illustration \"" + payload +
                  "\" is not in the route's gallery: the unlock would be refused");
        }
        break;
      case game::LineKind::Leave:
        break;
      case game::LineKind::Costume:
        CheckCostume(n, payload);
        break;
      case game::LineKind::Narration:
        // A "[" without "]" is no speaker line: the game shows it, brackets and all.
        if (StartsWith(line, "[")) {
          Add(n, Severity::Error, "speaker line without \"]\": the game shows it as narration");
          break;
        }
        CheckNarration(n, line);
        break;
    }
  }

  // "조연" lines: the game skips the third character, whatever it is, as one text unit.
  void CheckSupportingCast(int n, std::string_view line) {
    // The third character is found by UTF-16 unit, as the game counts: in "조연@name" the units 0
    // and 1 are the two syllables and unit 2 is the "@". A shorter line has nothing at that place
    // to check.
    const std::u16string units = game::ToUnits(line);
    if (units.size() < 3 || units[2] == u'@') return;
    // A character outside the basic plane, such as most emoji, is stored as a high and a low
    // surrogate, so skipping one unit leaves the low half in the name.
    if (game::IsHighSurrogate(units[2])) {
      Add(n, Severity::Warning,
          "sub-image line whose third character takes two text units: the game skips only the "
          "first, and the name it looks for starts with the other half");
      return;
    }
    Add(n, Severity::Warning,
        "sub-image line whose third character is not \"@\" (it is skipped anyway)");
  }

  void CheckNarration(int n, std::string_view line) {
    const std::size_t at = line.find('@');
    // The limit is in bytes: at most 15 may stand before the "@", which is five Hangul syllables
    // of three bytes each. An "@" further on is taken as ordinary text.
    if (at == std::string_view::npos || at > 15) return;
    if (LooksLikeCommand(line, at)) {
      Add(n, Severity::Warning,
          "narration that looks like a misspelt command: \"" + std::string(line.substr(0, at + 1)) +
              "\"");
    }
  }

  // Null means that nothing is known about the puppet; each caller decides whether that is an
  // error.
  const PuppetInfo* Puppet(std::string_view name) const {
    const auto it = ctx_.puppets.find(std::string(name));
    return it == ctx_.puppets.end() ? nullptr : &it->second;
  }

  void CheckPuppet(int n, std::string_view payload) {
    const auto order = game::ParsePuppetPayload(payload);
    if (!order) {
      Add(n, Severity::Error, "puppet payload without \"_\" (write puppet_motion, or 99)");
      return;
    }
    // Clearing the stage leaves currentPuppet_ as it was, so a later costume line is still checked
    // against the last character named.
    if (order->clearAll) return;
    const std::string& name = order->name;
    const std::string& motion = order->motion;
    // "A_smile_x" splits into three pieces; this is only a warning, and the puppet and motion are
    // still checked.
    if (game::SplitPieces(payload).size() > 2)
      Add(n, Severity::Warning, "pieces after the motion are ignored");
    const bool character = name.size() == 1 && name[0] >= 'A' && name[0] <= 'E';
    if (!character && name != "W") {
      Add(n, Severity::Error,
          "unknown puppet \"" + name + "\" (A to E or W): the line hides every puppet");
      return;
    }
    // Set before the motion is checked, so a line with a bad motion still decides which puppet a
    // later costume line is checked against. W never becomes the current puppet.
    if (character) currentPuppet_ = name;
    if (motion.empty()) {
      Add(n, Severity::Error, "puppet line without a motion");
      return;
    }
    const PuppetInfo* info = Puppet(name);
    if (!info) {
      // With an incomplete puppet list the absence proves nothing, and W is supplied separately,
      // so both cases pass without an issue.
      if (ctx_.puppetsKnown && name != "W")
        Add(n, Severity::Error, "no puppet \"" + name + "\" is known");
      return;
    }
    if (!info->motions.contains(motion)) {
      Add(n, Severity::Error,
          "puppet " + name + " has no motion \"" + motion + "\" (clip 1 plays instead)");
    }
  }

  // The costume is looked up in the puppet of the last puppet line, not in the one its own payload
  // names. After a puppet line for B, the payload "A_2" is searched as "A_2_p" among the
  // parameters of B.
  void CheckCostume(int n, std::string_view payload) {
    const auto order = game::ParseCostumePayload(payload);
    if (!order) {
      Add(n, Severity::Error, "costume payload without \"_\" (write puppet_costume)");
      return;
    }
    if (order->costume.empty()) {
      Add(n, Severity::Error, "costume line without a costume number");
      return;
    }
    if (currentPuppet_.empty()) {
      Add(n, Severity::Warning,
          "costume before any puppet line: it goes to the route's own puppet");
      return;
    }
    if (order->costume == "1") return;  // back to the model's own outfit: nothing to look up
    const PuppetInfo* info = Puppet(currentPuppet_);
    if (!info) return;
    const std::string parameter = std::string(payload) + "_p";
    // The name is accepted as written or all in upper case, so "A_2_p" also matches a parameter
    // stored as "A_2_P".
    if (info->parameters.contains(parameter) || info->parameters.contains(Upper(parameter))) return;
    std::string message = "costume \"" + std::string(payload) + "\" goes to puppet " +
                          currentPuppet_ + " (the last puppet line), which has no parameter " +
                          parameter;
    Add(n, Severity::Error, std::move(message));
  }

  const LintContext& ctx_;
  std::vector<std::string> lines_;
  std::vector<Issue> issues_;
  // While this is false the question fields below hold leftovers; the next question line resets
  // them.
  bool inQuestion_ = false;
  int questionLine_ = 0;
  int answersSinceQuestion_ = 0;  // -1 once the "directly after" error has been given
  int answers_ = 0;
  std::string currentPuppet_;
};

}  // namespace

std::vector<Issue> LintScript(std::string_view content, const LintContext& context) {
  // A new linter for each call keeps an open question or a current puppet from carrying over into
  // the next script.
  return Linter(context).Run(content);
}

}  // namespace lint
