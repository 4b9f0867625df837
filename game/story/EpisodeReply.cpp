/*
 * Reads an episode reply in one pass over the JSON text, without building a document tree, and
 * cuts the script into lines while unescaping it. The body's UTF-8 is checked first; ReplyReader
 * then descends from the root object through "data" to the record in the array's first element.
 * Strings go through FindSpecial, which jumps over plain runs, and Escape, which reports line
 * feeds to EndLine. Malformed text gives no result, and neither does some valid JSON, such as a
 * wanted field that is not a string.
 */
#include "game/story/EpisodeReply.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "game/story/ScriptLine.h"
#include "game/story/TextUnits.h"
#include "game/story/Utf8Check.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace game {
namespace {

// What starts an illustration line; the script's last one is kept whole.
constexpr std::string_view kIllustration = rules::CommandPrefix(LineKind::Illustration);

// Bounds the recursion of SkipValue, so deeply nested input is refused instead of exhausting the
// stack. Values in the root object start at 1, those in the record at 3.
constexpr int kMaxDepth = 64;

// The first quote, backslash or control character from p on, or `end`.
const char* FindSpecial(const char* p, const char* end) {
#if defined(__SSE2__)
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i backslash = _mm_set1_epi8('\\');
  // The unsigned maximum of a byte and 0x1F equals 0x1F just when the byte is 0x1F or less. A
  // signed comparison would also take UTF-8 bytes from 0x80 up for control characters.
  const __m128i lastControl = _mm_set1_epi8(0x1F);
  for (; end - p >= 16; p += 16) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i hits =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)),
                     _mm_cmpeq_epi8(_mm_max_epu8(bytes, lastControl), lastControl));
    // Bit i of the mask stands for byte i, so the lowest set bit is the first hit: a quote at byte
    // 5 alone gives 0x20 and the result p + 5.
    if (int mask = _mm_movemask_epi8(hits)) return p + __builtin_ctz(static_cast<unsigned>(mask));
  }
#else
  constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
  // Nonzero just when some byte of v is zero. A borrow can also flag bytes above the real one, so
  // the loop only learns that the word has a hit, and the byte loop below finds where.
  auto hasZero = [](std::uint64_t v) { return (v - kOnes) & ~v & kHighs; };
  for (; end - p >= 8; p += 8) {
    std::uint64_t word;
    // Copied because p may be unaligned and a direct 64-bit read through it would not be allowed.
    std::memcpy(&word, p, 8);
    if ((((word - kOnes * 0x20) & ~word & kHighs) | hasZero(word ^ (kOnes * '"')) |
         hasZero(word ^ (kOnes * '\\'))) != 0)
      break;
  }
#endif
  while (p < end && *p != '"' && *p != '\\' && static_cast<std::uint8_t>(*p) >= 0x20) ++p;
  return p;
}

class ReplyReader {
 public:
  explicit ReplyReader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

  std::optional<EpisodeScript> Read() {
    SkipSpace();
    if (!Take('{')) return std::nullopt;
    bool seenData = false;
    if (!Members([&](const std::string& key) {
          if (key != "data") return SkipValue(1);
          // A second "data" refuses the whole reply, so there is never a choice between two
          // records.
          if (seenData) return false;
          seenData = true;
          return Data();
        }))
      return std::nullopt;
    SkipSpace();
    // Only white space may follow the root object. An empty record_ means the text was well formed
    // but held no complete record.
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
      // After a comma the loop demands another key, so {"a":1,} is refused.
      if (Take(',')) continue;
      return Take('}');
    }
  }

  // "data": an array whose first element is the record.
  bool Data() {
    // A value other than an array is checked and passed over; record_ then stays empty and Read
    // returns nothing.
    if (!Take('[')) return SkipValue(1);
    SkipSpace();
    if (Take(']')) return true;
    if (p_ < end_ && *p_ == '{') {
      ++p_;
      if (!Record()) return false;
    } else if (!SkipValue(2)) {
      return false;
    }
    // Further elements are checked for syntax but not used.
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
    // Runs parallel to kNames, so both must keep the same order, and content must stay at index 0,
    // which the lambda treats specially.
    std::string* const slots[] = {&script.content, &script.story, &script.character,
                                  &script.episode, &script.title};
    static constexpr std::string_view kNames[] = {"content", "story", "character", "episode",
                                                  "title"};
    bool found[5] = {};
    bool ok = Members([&](const std::string& key) {
      int index = 0;
      while (index < 5 && kNames[index] != key) ++index;
      if (index == 5) return SkipValue(3);
      if (!Take('"')) return false;  // numbers and the rest: the full parser's way
      std::string& slot = *slots[index];
      // A repeated key replaces the earlier value; for content the lines and the illustration line
      // are reset below too.
      slot.clear();
      found[index] = true;
      if (index != 0) return String(&slot);
      slot.reserve(static_cast<size_t>(end_ - p_));  // never less than it needs
      script.lines.clear();
      script.illustrationLine.reset();
      // While this is set, Escape reports line feeds; for other strings it is null and they are
      // not split.
      script_ = &script;
      lineStart_ = 0;
      bool read = String(&slot);
      // The last line has no line feed after it and is ended here. Empty content therefore gives
      // one empty line.
      if (read) EndLine(slot.size());
      script_ = nullptr;
      return read;
    });
    if (!ok) return false;
    // A missing field does not stop the reading: the rest is still checked, and Read finds record_
    // empty.
    if (!(found[0] && found[1] && found[2] && found[3] && found[4])) return true;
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
    // A leading 0 stands alone: for 012 the number ends after the 0, and the caller refuses the 1
    // because it expects a comma or a closing bracket.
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

  // The rest of a string whose '"' is taken, appended to `out` when given. The body's UTF-8 is
  // checked before; control characters must be escaped.
  bool String(std::string* out) {
    // Marks the start of the plain text not yet copied. For ab\tcd, "ab" is appended in one piece,
    // Escape adds the tab, and the run starts again at "cd".
    const char* run = p_;
    for (;;) {
      const char* p = FindSpecial(p_, end_);
      if (p == end_ || static_cast<std::uint8_t>(*p) < 0x20) return false;
      if (out) out->append(run, static_cast<size_t>(p - run));
      p_ = p + 1;
      if (*p == '"') return true;
      if (!Escape(out)) return false;  // the backslash
      run = p_;
    }
  }

  // The escape whose backslash is taken.
  bool Escape(std::string* out) {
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
        // Must come before the line feed is appended: the size is then the line's end without it.
        // While script_ is set, out points to the content and is not null.
        if (script_) EndLine(out->size());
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
        // A low surrogate is valid only after a high one, which takes it below.
        if (cp >= 0xDC00 && cp <= 0xDFFF) return false;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
          char32_t low = 0;
          if (!Take('\\') || !Take('u') || !Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
          cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        if (script_ && cp == '\n') EndLine(out->size());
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
      // Builds on the value passed in, so callers must start it at 0.
      value = value * 16 + static_cast<char32_t>(digit);
    }
    return true;
  }

  // The content read so far ends a line at `end` (a line feed, or the end of the content).
  void EndLine(size_t end) {
    std::string_view line(script_->content.data() + lineStart_, end - lineStart_);
    script_->lines.emplace_back(line);
    // Each later illustration line replaces the one before, which leaves the last.
    if (StartsWith(line, kIllustration)) script_->illustrationLine = std::string(line);
    // Steps over the line feed: in "ab\ncd" the first line ends at 2, the next starts at 3 and
    // ends at 5.
    lineStart_ = end + 1;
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
  EpisodeScript* script_ = nullptr;  // while its content is read
  size_t lineStart_ = 0;
  std::optional<EpisodeScript> record_;
};

}  // namespace

std::optional<EpisodeScript> ReadEpisodeReply(std::string_view body) {
  // Text outside strings is ASCII in any JSON, so the whole body is checked at once.
  if (!IsWellFormedUtf8(body)) return std::nullopt;
  return ReplyReader(body).Read();
}

}  // namespace game
