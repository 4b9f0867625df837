#include "game/story/EpisodeReply.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "game/story/ScriptLine.h"
#include "game/story/TextUnits.h"

namespace game {
namespace {

constexpr int kMaxDepth = 64;

// Cuts the content at the line feeds found while it was read.
void CutLines(EpisodeScript& script, const std::vector<size_t>& breaks);

class ReplyReader {
 public:
  explicit ReplyReader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

  std::optional<EpisodeScript> Read() {
    SkipSpace();
    if (!Take('{')) return std::nullopt;
    bool seenData = false;
    if (!Members([&](const std::string& key) {
          if (key != "data") return SkipValue(1);
          if (seenData) return false;
          seenData = true;
          return Data();
        }))
      return std::nullopt;
    SkipSpace();
    if (p_ != end_ || !record_) return std::nullopt;
    return std::move(record_);
  }

 private:
  // The members of an object whose '{' is taken; `onMember` reads each value.
  template <class OnMember>
  bool Members(OnMember&& onMember) {
    SkipSpace();
    if (Take('}')) return true;
    std::string key;
    for (;;) {
      SkipSpace();
      key.clear();
      if (!Take('"') || !String(&key)) return false;
      SkipSpace();
      if (!Take(':')) return false;
      SkipSpace();
      if (!onMember(key)) return false;
      SkipSpace();
      if (Take(',')) continue;
      return Take('}');
    }
  }

  // "data": an array whose first element is the record.
  bool Data() {
    if (!Take('[')) return SkipValue(1);
    SkipSpace();
    if (Take(']')) return true;
    if (p_ < end_ && *p_ == '{') {
      ++p_;
      if (!Record()) return false;
    } else if (!SkipValue(2)) {
      return false;
    }
    for (;;) {
      SkipSpace();
      if (Take(']')) return true;
      if (!Take(',')) return false;
      SkipSpace();
      if (!SkipValue(2)) return false;
    }
  }

  bool Record() {
    EpisodeScript script;
    std::string* const slots[] = {&script.content, &script.story, &script.character,
                                  &script.episode, &script.title};
    static constexpr std::string_view kNames[] = {"content", "story", "character", "episode",
                                                  "title"};
    bool found[5] = {};
    std::vector<size_t> breaks;  // where the content's line feeds are
    bool ok = Members([&](const std::string& key) {
      int index = 0;
      while (index < 5 && kNames[index] != key) ++index;
      if (index == 5) return SkipValue(3);
      if (!Take('"')) return false;  // numbers and the rest: the full parser's way
      std::string& slot = *slots[index];
      slot.clear();
      found[index] = true;
      if (index != 0) return String(&slot);
      slot.reserve(static_cast<size_t>(end_ - p_));  // never less than it needs
      breaks.clear();
      breaks_ = &breaks;
      bool read = String(&slot);
      breaks_ = nullptr;
      return read;
    });
    if (!ok) return false;
    if (!(found[0] && found[1] && found[2] && found[3] && found[4])) return true;
    CutLines(script, breaks);
    record_ = std::move(script);
    return true;
  }

  bool SkipValue(int depth) {
    if (depth > kMaxDepth || p_ == end_) return false;
    switch (*p_) {
      case '"':
        ++p_;
        return String(nullptr);
      case '{':
        ++p_;
        return Members([&](const std::string&) { return SkipValue(depth + 1); });
      case '[': {
        ++p_;
        SkipSpace();
        if (Take(']')) return true;
        for (;;) {
          SkipSpace();
          if (!SkipValue(depth + 1)) return false;
          SkipSpace();
          if (Take(',')) continue;
          return Take(']');
        }
      }
      case 't':
        return Word("true");
      case 'f':
        return Word("false");
      case 'n':
        return Word("null");
      default:
        return Number();
    }
  }

  bool Number() {
    Take('-');
    if (Take('0')) {
    } else if (!Digits()) {
      return false;
    }
    if (Take('.') && !Digits()) return false;
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
      ++p_;
      if (!Take('+')) Take('-');
      if (!Digits()) return false;
    }
    return true;
  }

  bool Digits() {
    const char* start = p_;
    while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
    return p_ != start;
  }

  bool Word(std::string_view word) {
    if (static_cast<size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
      return false;
    p_ += word.size();
    return true;
  }

  // The rest of a string whose '"' is taken, appended to `out` when given. UTF-8 is checked as
  // strictly as the full parser does; control characters must be escaped.
  bool String(std::string* out) {
    const char* p = p_;
    const char* const end = end_;
    const char* run = p;
    for (;;) {
      // Eight plain ASCII bytes at a time: none of them a quote, a backslash, a control
      // character or the start of a longer sequence.
      while (end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
        auto hasZero = [&](std::uint64_t v) { return (v - kOnes) & ~v & kHighs; };
        std::uint64_t special = ((word - kOnes * 0x20) & ~word & kHighs) |
                                hasZero(word ^ (kOnes * '"')) | hasZero(word ^ (kOnes * '\\')) |
                                (word & kHighs);
        if (special != 0) break;
        p += 8;
      }
      if (p == end) return false;
      auto c = static_cast<std::uint8_t>(*p);
      if (c >= 0x80) {
        // Three-byte characters (Hangul among them) one after another, the common case.
        while (end - p >= 3 && (static_cast<std::uint8_t>(c - 0xE1) > 0x0B ||
                                ((p[1] & 0xC0) ^ 0x80) | ((p[2] & 0xC0) ^ 0x80)) == 0) {
          p += 3;
          c = static_cast<std::uint8_t>(p < end ? *p : 0);
        }
        if (c < 0x80) continue;
        int length = Utf8Length(p, end);
        if (length == 0) return false;
        p += length;
      } else if (c == '"') {
        if (out) out->append(run, static_cast<size_t>(p - run));
        p_ = p + 1;
        return true;
      } else if (c == '\\') {
        if (out) out->append(run, static_cast<size_t>(p - run));
        p_ = p;
        if (!Escape(out)) return false;
        p = run = p_;
      } else if (c < 0x20) {
        return false;
      } else {
        ++p;
      }
    }
  }

  // Length of the well-formed UTF-8 sequence at p, 0 when it is not one.
  static int Utf8Length(const char* p, const char* end) {
    auto at = [&](int k) { return static_cast<std::uint8_t>(p[k]); };
    auto tail = [&](int k, std::uint8_t low = 0x80, std::uint8_t high = 0xBF) {
      return p + k < end && at(k) >= low && at(k) <= high;
    };
    std::uint8_t lead = at(0);
    if (lead >= 0xC2 && lead <= 0xDF) return tail(1) ? 2 : 0;
    if (lead == 0xE0) return tail(1, 0xA0) && tail(2) ? 3 : 0;
    if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF)
      return tail(1) && tail(2) ? 3 : 0;
    if (lead == 0xED) return tail(1, 0x80, 0x9F) && tail(2) ? 3 : 0;
    if (lead == 0xF0) return tail(1, 0x90) && tail(2) && tail(3) ? 4 : 0;
    if (lead >= 0xF1 && lead <= 0xF3) return tail(1) && tail(2) && tail(3) ? 4 : 0;
    if (lead == 0xF4) return tail(1, 0x80, 0x8F) && tail(2) && tail(3) ? 4 : 0;
    return 0;
  }

  bool Escape(std::string* out) {
    ++p_;  // the backslash
    if (p_ == end_) return false;
    char c = *p_++;
    char plain = 0;
    switch (c) {
      case '"':
      case '\\':
      case '/':
        plain = c;
        break;
      case 'b':
        plain = '\b';
        break;
      case 'f':
        plain = '\f';
        break;
      case 'n':
        plain = '\n';
        if (breaks_) breaks_->push_back(out->size());
        break;
      case 'r':
        plain = '\r';
        break;
      case 't':
        plain = '\t';
        break;
      case 'u': {
        char32_t cp = 0;
        if (!Hex4(cp)) return false;
        if (cp >= 0xDC00 && cp <= 0xDFFF) return false;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
          char32_t low = 0;
          if (!Take('\\') || !Take('u') || !Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
          cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        if (breaks_ && cp == '\n') breaks_->push_back(out->size());
        if (out) AppendUtf8(*out, cp);
        return true;
      }
      default:
        return false;
    }
    if (out) out->push_back(plain);
    return true;
  }

  bool Hex4(char32_t& value) {
    if (end_ - p_ < 4) return false;
    for (int i = 0; i < 4; ++i) {
      char c = *p_++;
      int digit = c >= '0' && c <= '9'   ? c - '0'
                  : c >= 'a' && c <= 'f' ? c - 'a' + 10
                  : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                         : -1;
      if (digit < 0) return false;
      value = value * 16 + static_cast<char32_t>(digit);
    }
    return true;
  }

  void SkipSpace() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  bool Take(char c) {
    if (p_ < end_ && *p_ == c) {
      ++p_;
      return true;
    }
    return false;
  }

  const char* p_;
  const char* end_;
  std::vector<size_t>* breaks_ = nullptr;
  std::optional<EpisodeScript> record_;
};

void CutLines(EpisodeScript& script, const std::vector<size_t>& breaks) {
  std::string_view content = script.content;
  script.lines.reserve(breaks.size() + 1);
  size_t start = 0;
  for (size_t i = 0; i <= breaks.size(); ++i) {
    size_t cut = i < breaks.size() ? breaks[i] : content.size();
    std::string_view line = content.substr(start, cut - start);
    script.lines.emplace_back(line);
    if (StartsWith(line, "일러스트@")) script.illustrationLine = std::string(line);
    start = cut + 1;
  }
}

}  // namespace

std::optional<EpisodeScript> ReadEpisodeReply(std::string_view body) {
  return ReplyReader(body).Read();
}

}  // namespace game
