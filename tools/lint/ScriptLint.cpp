#include "tools/lint/ScriptLint.h"

#include <algorithm>
#include <cctype>

namespace lint {
namespace {

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// Bytes of the UTF-8 sequence that starts at s[i] (1 for a broken one).
std::size_t CodePointBytes(std::string_view s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  const std::size_t n = c < 0x80             ? 1
                        : (c & 0xE0) == 0xC0 ? 2
                        : (c & 0xF0) == 0xE0 ? 3
                        : (c & 0xF8) == 0xF0 ? 4
                                             : 1;
  return i + n <= s.size() ? n : 1;
}

std::vector<std::string> Split(std::string_view s, char sep) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t at; (at = s.find(sep, start)) != std::string_view::npos; start = at + 1) {
    out.emplace_back(s.substr(start, at - start));
  }
  out.emplace_back(s.substr(start));
  return out;
}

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

// The kinds of line, in the order the client tests their prefixes.
enum class Kind {
  Player,
  Speaker,
  Puppet,
  Place,
  Background,
  SubCast,
  SubImage,
  Effect,
  Music,
  Question,
  Answer,
  QuestionEnd,
  Illustration,
  Leave,
  Costume,
  Narration
};

struct Prefix {
  std::string_view text;
  Kind kind;
};

constexpr Prefix kPrefixes[] = {
    {"[나]", Kind::Player},         {"[", Kind::Speaker},
    {"캐릭터@", Kind::Puppet},      {"장소@", Kind::Place},
    {"배경@", Kind::Background},    {"조연", Kind::SubCast},
    {"이미지@", Kind::SubImage},    {"효과음@", Kind::Effect},
    {"사운드@", Kind::Effect},      {"배경음악@", Kind::Music},
    {"질문@", Kind::Question},      {"답@", Kind::Answer},
    {"질문끝@", Kind::QuestionEnd}, {"일러스트@", Kind::Illustration},
    {"체포@", Kind::Leave},         {"의상@", Kind::Costume},
};

// Words that start command lines; a narration line that starts with one of them and has an "@"
// soon after is most likely a misspelt command.
constexpr std::string_view kCommandWords[] = {"캐릭터", "장소",     "배경",     "이미지",
                                              "효과",   "사운드",   "배경음악", "질문",
                                              "답",     "일러스트", "체포",     "의상"};

class Linter {
 public:
  Linter(const LintContext& context) : ctx_(context) {}

  std::vector<Issue> Run(std::string_view content) {
    if (StartsWith(content, "\xEF\xBB\xBF")) content.remove_prefix(3);  // the server drops a BOM
    lines_ = Split(content, '\n');
    for (std::size_t i = 0; i < lines_.size(); ++i) Check(static_cast<int>(i) + 1, lines_[i]);
    if (inQuestion_) {
      Add(questionLine_, Severity::Error,
          "question without \"질문끝@\": the choice box never opens");
    }
    if (lines_.size() > 1 && lines_.back().empty()) {
      Add(static_cast<int>(lines_.size()), Severity::Warning,
          "the script ends with a line feed: its last line is an empty narration the player must "
          "touch past");
    }
    std::stable_sort(issues_.begin(), issues_.end(),
                     [](const Issue& a, const Issue& b) { return a.line < b.line; });
    return std::move(issues_);
  }

 private:
  void Add(int line, Severity severity, std::string message) {
    issues_.push_back({line, severity, std::move(message)});
  }

  static const Prefix* Classify(std::string_view line) {
    for (const Prefix& p : kPrefixes) {
      if (StartsWith(line, p.text)) return &p;
    }
    return nullptr;
  }

  // Checks that `name` is in the bundle of a kind; a name that only differs in case or in
  // surrounding blanks gets a hint.
  void CheckName(int n, const std::optional<std::set<std::string>>& names, std::string_view bundle,
                 std::string_view name) {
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
      if (Lower(have) == folded || have == trimmed) {
        message += " (it has \"" + have + "\")";
        break;
      }
    }
    Add(n, Severity::Error, std::move(message));
  }

  void Check(int n, std::string line) {
    if (!line.empty() && line.back() == '\r') {
      Add(n, Severity::Error, "line ends with a carriage return, which becomes part of the line");
      line.pop_back();  // said once; the rest of the line is checked as meant
    }
    const Prefix* prefix = Classify(line);
    if (inQuestion_ && answersSinceQuestion_ == 0 && (!prefix || prefix->kind != Kind::Answer)) {
      Add(n, Severity::Error, "the first \"답@\" must come directly after \"질문@\"");
      answersSinceQuestion_ = -1;  // said once per question
    }
    if (!prefix) {
      CheckNarration(n, line);
      return;
    }
    const std::string_view payload = std::string_view(line).substr(prefix->text.size());
    switch (prefix->kind) {
      case Kind::Player:
        break;
      case Kind::Speaker:
        if (line.find(']') == std::string::npos) {
          Add(n, Severity::Error, "speaker line without \"]\"");
        } else if (line.find(']') == 1) {
          Add(n, Severity::Warning, "speaker line with an empty name");
        }
        break;
      case Kind::Puppet:
        CheckPuppet(n, payload);
        break;
      case Kind::Place:
        break;
      case Kind::Background:
        CheckName(n, ctx_.assets.backgrounds, "background", payload);
        break;
      case Kind::SubCast: {
        // The payload starts at the fourth character whatever the third one is.
        if (payload.empty()) {
          Add(n, Severity::Error, "empty asset name for the subimg bundle");
          break;
        }
        const std::size_t skip = CodePointBytes(payload, 0);
        if (payload.substr(0, skip) != "@") {
          Add(n, Severity::Warning,
              "sub-image line whose third character is not \"@\" (it is skipped anyway)");
        }
        CheckName(n, ctx_.assets.subImages, "subimg", payload.substr(skip));
        break;
      }
      case Kind::SubImage:
        CheckName(n, ctx_.assets.subImages, "subimg", payload);
        break;
      case Kind::Effect:
        CheckName(n, ctx_.assets.effects, "effectsound", payload);
        break;
      case Kind::Music:
        CheckName(n, ctx_.assets.music, "backsound", payload);
        break;
      case Kind::Question:
        if (inQuestion_) {
          Add(n, Severity::Error, "question inside a question block (questions do not nest)");
        }
        inQuestion_ = true;
        questionLine_ = n;
        answersSinceQuestion_ = 0;
        answers_ = 0;
        break;
      case Kind::Answer:
        if (!inQuestion_) {
          Add(n, Severity::Error, "answer outside a question block");
          break;
        }
        ++answers_;
        if (answersSinceQuestion_ >= 0) ++answersSinceQuestion_;
        if (answers_ == 6) {
          Add(questionLine_, Severity::Error, "question with more than five answers");
        }
        if (payload.empty()) Add(n, Severity::Warning, "answer with an empty label");
        break;
      case Kind::QuestionEnd:
        if (!inQuestion_) Add(n, Severity::Error, "\"질문끝@\" outside a question block");
        inQuestion_ = false;
        break;
      case Kind::Illustration:
        CheckName(n, ctx_.assets.backgrounds, "background", payload);
        if (ctx_.galleryIllustrations && !payload.empty() &&
            !ctx_.galleryIllustrations->contains(std::string(payload))) {
          Add(n, Severity::Error,
              "illustration \"" + std::string(payload) +
                  "\" is not in the route's gallery: the unlock would be refused");
        }
        break;
      case Kind::Leave:
        break;
      case Kind::Costume:
        CheckCostume(n, payload);
        break;
      case Kind::Narration:
        break;
    }
  }

  void CheckNarration(int n, std::string_view line) {
    const std::size_t at = line.find('@');
    if (at == std::string_view::npos || at > 15) return;
    for (std::string_view word : kCommandWords) {
      if (StartsWith(line, word)) {
        Add(n, Severity::Warning,
            "narration that looks like a misspelt command: \"" +
                std::string(line.substr(0, at + 1)) + "\"");
        return;
      }
    }
  }

  const PuppetInfo* Puppet(std::string_view name) const {
    const auto it = ctx_.puppets.find(std::string(name));
    return it == ctx_.puppets.end() ? nullptr : &it->second;
  }

  void CheckPuppet(int n, std::string_view payload) {
    if (payload == "99") return;
    if (payload.find('_') == std::string_view::npos) {
      Add(n, Severity::Error, "puppet payload without \"_\" (write puppet_motion, or 99)");
      return;
    }
    const std::vector<std::string> pieces = Split(payload, '_');
    const std::string& name = pieces[0];
    const std::string& motion = pieces[1];
    if (pieces.size() > 2) Add(n, Severity::Warning, "pieces after the motion are ignored");
    const bool character = name.size() == 1 && name[0] >= 'A' && name[0] <= 'E';
    if (!character && name != "W") {
      Add(n, Severity::Error,
          "unknown puppet \"" + name + "\" (A to E or W): the line hides every puppet");
      return;
    }
    if (character) currentPuppet_ = name;
    if (motion.empty()) {
      Add(n, Severity::Error, "puppet line without a motion");
      return;
    }
    const PuppetInfo* info = Puppet(name);
    if (!info) {
      if (ctx_.puppetsKnown && name != "W")
        Add(n, Severity::Error, "no puppet \"" + name + "\" is known");
      return;
    }
    if (!info->motions.contains(motion)) {
      Add(n, Severity::Error,
          "puppet " + name + " has no motion \"" + motion + "\" (clip 1 plays instead)");
    }
  }

  void CheckCostume(int n, std::string_view payload) {
    if (payload.find('_') == std::string_view::npos) {
      Add(n, Severity::Error, "costume payload without \"_\" (write puppet_costume)");
      return;
    }
    const std::vector<std::string> pieces = Split(payload, '_');
    if (pieces[1].empty()) {
      Add(n, Severity::Error, "costume line without a costume number");
      return;
    }
    if (currentPuppet_.empty()) {
      Add(n, Severity::Warning,
          "costume before any puppet line: it goes to the route's own puppet");
      return;
    }
    if (pieces[1] == "1") return;  // back to the model's own outfit: nothing to look up
    const PuppetInfo* info = Puppet(currentPuppet_);
    if (!info) return;
    const std::string parameter = std::string(payload) + "_p";
    if (info->parameters.contains(parameter) || info->parameters.contains(Upper(parameter))) return;
    std::string message = "costume \"" + std::string(payload) + "\" goes to puppet " +
                          currentPuppet_ + " (the last puppet line), which has no parameter " +
                          parameter;
    Add(n, Severity::Error, std::move(message));
  }

  const LintContext& ctx_;
  std::vector<std::string> lines_;
  std::vector<Issue> issues_;
  bool inQuestion_ = false;
  int questionLine_ = 0;
  int answersSinceQuestion_ = 0;  // -1 once the "directly after" error has been given
  int answers_ = 0;
  std::string currentPuppet_;
};

}  // namespace

std::vector<Issue> LintScript(std::string_view content, const LintContext& context) {
  return Linter(context).Run(content);
}

}  // namespace lint
