#include "game/story/Utf8Check.h"

#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#define VELMORA_UTF8_VECTORS 1
#endif

namespace game {
namespace {

// Length of the well-formed sequence at p (its lead byte is not ASCII), 0 when it is not one.
int SequenceLength(const char* p, const char* end) {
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

#if VELMORA_UTF8_VECTORS
// Each pair of neighbouring bytes is looked up by three nibbles (the first byte's high and low
// nibble, the second byte's high nibble); each table gives the faults that nibble allows, and a
// pair is at fault when all three agree on one. Two continuation bytes in a row are a fault
// unless a three- or four-byte lead stands two or three bytes before.
constexpr std::uint8_t kTooShort = 1 << 0;      // a lead not followed by a continuation
constexpr std::uint8_t kTooLong = 1 << 1;       // a continuation after ASCII
constexpr std::uint8_t kOverlong3 = 1 << 2;     // E0 80..9F
constexpr std::uint8_t kTooLarge = 1 << 3;      // F4 90..BF, F5 and above
constexpr std::uint8_t kSurrogate = 1 << 4;     // ED A0..BF
constexpr std::uint8_t kOverlong2 = 1 << 5;     // C0, C1
constexpr std::uint8_t kTooLarge1000 = 1 << 6;  // F5 and above followed by 80..8F
constexpr std::uint8_t kOverlong4 = 1 << 6;     // F0 80..8F
constexpr std::uint8_t kTwoConts = 1 << 7;      // a continuation after a continuation
constexpr std::uint8_t kCarry = kTooShort | kTooLong | kTwoConts;

// By the first byte's high nibble: ASCII, continuation, then the leads C, D, E and F.
constexpr std::uint8_t kLeadC = kTooShort | kOverlong2,
                       kLeadE = kTooShort | kOverlong3 | kSurrogate,
                       kLeadF = kTooShort | kTooLarge | kTooLarge1000 | kOverlong4;
alignas(16) constexpr std::uint8_t kFirstHigh[16] = {
    kTooLong,  kTooLong,  kTooLong,  kTooLong,  kTooLong, kTooLong,  kTooLong, kTooLong,
    kTwoConts, kTwoConts, kTwoConts, kTwoConts, kLeadC,   kTooShort, kLeadE,   kLeadF};
// By the first byte's low nibble: 0 (E0, F0, C0), 1 (C1), 4 (F4), 5 and above (F5...), D (ED).
constexpr std::uint8_t kLow0 = kCarry | kOverlong3 | kOverlong2 | kOverlong4,
                       kLow1 = kCarry | kOverlong2, kLow4 = kCarry | kTooLarge,
                       kLow5 = kCarry | kTooLarge | kTooLarge1000, kLowD = kLow5 | kSurrogate;
alignas(16) constexpr std::uint8_t kFirstLow[16] = {kLow0, kLow1, kCarry, kCarry, kLow4, kLow5,
                                                    kLow5, kLow5, kLow5,  kLow5,  kLow5, kLow5,
                                                    kLow5, kLowD, kLow5,  kLow5};
// By the second byte's high nibble: ASCII, the continuations 8, 9, A and B, then leads.
constexpr std::uint8_t kContinuation = kTooLong | kOverlong2 | kTwoConts,
                       kCont8 = kContinuation | kOverlong3 | kTooLarge1000 | kOverlong4,
                       kCont9 = kContinuation | kOverlong3 | kTooLarge,
                       kContAB = kContinuation | kSurrogate | kTooLarge;
alignas(16) constexpr std::uint8_t kSecondHigh[16] = {
    kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort,
    kCont8,    kCont9,    kContAB,   kContAB,   kTooShort, kTooShort, kTooShort, kTooShort};

#define VELMORA_AVX2 __attribute__((target("avx2")))

VELMORA_AVX2 inline __m256i Table(const std::uint8_t (&table)[16]) {
  return _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(table)));
}

// The bytes of `in` moved up by N places, the last N bytes of `prev` coming in below.
template <int N>
VELMORA_AVX2 inline __m256i Earlier(__m256i in, __m256i prev) {
  return _mm256_alignr_epi8(in, _mm256_permute2x128_si256(prev, in, 0x21), 16 - N);
}

VELMORA_AVX2 inline __m256i HighNibbles(__m256i v) {
  return _mm256_and_si256(_mm256_srli_epi16(v, 4), _mm256_set1_epi8(0x0F));
}

// Non-zero bytes where a fault ends in `in`, `prev` being the 32 bytes before it.
VELMORA_AVX2 inline __m256i Faults(__m256i in, __m256i prev) {
  __m256i prev1 = Earlier<1>(in, prev);
  __m256i pairs = _mm256_and_si256(
      _mm256_and_si256(
          _mm256_shuffle_epi8(Table(kFirstHigh), HighNibbles(prev1)),
          _mm256_shuffle_epi8(Table(kFirstLow), _mm256_and_si256(prev1, _mm256_set1_epi8(0x0F)))),
      _mm256_shuffle_epi8(Table(kSecondHigh), HighNibbles(in)));
  // 0x80 where the byte must be a third or fourth byte (a lead of three or four bytes before).
  __m256i third = _mm256_subs_epu8(Earlier<2>(in, prev), _mm256_set1_epi8(0xE0 - 0x80));
  __m256i fourth = _mm256_subs_epu8(Earlier<3>(in, prev), _mm256_set1_epi8(0xF0 - 0x80));
  __m256i mustContinue =
      _mm256_and_si256(_mm256_or_si256(third, fourth), _mm256_set1_epi8(static_cast<char>(0x80)));
  return _mm256_xor_si256(mustContinue, pairs);
}

VELMORA_AVX2 bool IsWellFormedUtf8Avx2(std::string_view text) {
  // Non-zero where a block's last bytes begin a sequence that goes on past it.
  const __m256i lastLeads =
      _mm256_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                       -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, static_cast<char>(0xF0 - 1),
                       static_cast<char>(0xE0 - 1), static_cast<char>(0xC0 - 1));
  const char* p = text.data();
  size_t left = text.size();
  __m256i faults = _mm256_setzero_si256();
  __m256i prev = _mm256_setzero_si256();
  __m256i prevGoesOn = _mm256_setzero_si256();
  for (; left >= 32; p += 32, left -= 32) {
    __m256i in = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    if (_mm256_movemask_epi8(in) == 0) {
      faults = _mm256_or_si256(faults, prevGoesOn);  // ASCII cannot finish a sequence
      prevGoesOn = _mm256_setzero_si256();
    } else {
      faults = _mm256_or_si256(faults, Faults(in, prev));
      prevGoesOn = _mm256_subs_epu8(in, lastLeads);
    }
    prev = in;
  }
  // The rest padded with zeros: a sequence cut short at the end meets a zero byte.
  alignas(32) char rest[32] = {};
  if (left > 0) std::memcpy(rest, p, left);
  faults = _mm256_or_si256(faults,
                           Faults(_mm256_load_si256(reinterpret_cast<const __m256i*>(rest)), prev));
  return _mm256_testz_si256(faults, faults) != 0;
}

// The same sixteen bytes at a time, for processors without AVX2.
#define VELMORA_SSSE3 __attribute__((target("ssse3")))

VELMORA_SSSE3 inline __m128i HighNibbles(__m128i v) {
  return _mm_and_si128(_mm_srli_epi16(v, 4), _mm_set1_epi8(0x0F));
}

VELMORA_SSSE3 inline __m128i Faults(__m128i in, __m128i prev) {
  const auto table = [](const std::uint8_t(&t)[16]) {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(t));
  };
  __m128i prev1 = _mm_alignr_epi8(in, prev, 15);
  __m128i pairs = _mm_and_si128(
      _mm_and_si128(_mm_shuffle_epi8(table(kFirstHigh), HighNibbles(prev1)),
                    _mm_shuffle_epi8(table(kFirstLow), _mm_and_si128(prev1, _mm_set1_epi8(0x0F)))),
      _mm_shuffle_epi8(table(kSecondHigh), HighNibbles(in)));
  __m128i third = _mm_subs_epu8(_mm_alignr_epi8(in, prev, 14), _mm_set1_epi8(0xE0 - 0x80));
  __m128i fourth = _mm_subs_epu8(_mm_alignr_epi8(in, prev, 13), _mm_set1_epi8(0xF0 - 0x80));
  __m128i mustContinue =
      _mm_and_si128(_mm_or_si128(third, fourth), _mm_set1_epi8(static_cast<char>(0x80)));
  return _mm_xor_si128(mustContinue, pairs);
}

VELMORA_SSSE3 bool IsWellFormedUtf8Ssse3(std::string_view text) {
  const __m128i lastLeads =
      _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, static_cast<char>(0xF0 - 1),
                    static_cast<char>(0xE0 - 1), static_cast<char>(0xC0 - 1));
  const char* p = text.data();
  size_t left = text.size();
  __m128i faults = _mm_setzero_si128();
  __m128i prev = _mm_setzero_si128();
  __m128i prevGoesOn = _mm_setzero_si128();
  for (; left >= 16; p += 16, left -= 16) {
    __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    if (_mm_movemask_epi8(in) == 0) {
      faults = _mm_or_si128(faults, prevGoesOn);
      prevGoesOn = _mm_setzero_si128();
    } else {
      faults = _mm_or_si128(faults, Faults(in, prev));
      prevGoesOn = _mm_subs_epu8(in, lastLeads);
    }
    prev = in;
  }
  alignas(16) char rest[16] = {};
  if (left > 0) std::memcpy(rest, p, left);
  faults =
      _mm_or_si128(faults, Faults(_mm_load_si128(reinterpret_cast<const __m128i*>(rest)), prev));
  return _mm_movemask_epi8(_mm_cmpeq_epi8(faults, _mm_setzero_si128())) == 0xFFFF;
}

// The ways this processor has, asked once (after the runtime's own look at the processor).
struct Processor {
  bool avx2 = false, ssse3 = false;
  Processor() {
    __builtin_cpu_init();
    avx2 = __builtin_cpu_supports("avx2") != 0;
    ssse3 = __builtin_cpu_supports("ssse3") != 0;
  }
};
const Processor& ThisProcessor() {
  static const Processor processor;
  return processor;
}
#endif

// One character at a time, eight ASCII bytes at a time.
bool IsWellFormedUtf8Scalar(std::string_view text) {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    if (end - p >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      if ((word & 0x8080808080808080ull) == 0) {
        p += 8;
        continue;
      }
    }
    if (static_cast<std::uint8_t>(*p) < 0x80) {
      ++p;
      continue;
    }
    // Three-byte characters whose second byte needs no range of its own (leads E1 to EC, EE
    // and EF; Hangul among them) one after another, the common case of a script.
    while (end - p >= 3 && ((p[0] & 0xF0) == 0xE0) && p[0] != '\xE0' && p[0] != '\xED' &&
           (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80)
      p += 3;
    if (p == end || static_cast<std::uint8_t>(*p) < 0x80) continue;
    int length = SequenceLength(p, end);
    if (length == 0) return false;
    p += length;
  }
  return true;
}

}  // namespace

std::vector<Utf8Way> Utf8WaysHere() {
  std::vector<Utf8Way> ways;
#if VELMORA_UTF8_VECTORS
  if (ThisProcessor().avx2) ways.push_back(Utf8Way::Avx2);
  if (ThisProcessor().ssse3) ways.push_back(Utf8Way::Ssse3);
#endif
  ways.push_back(Utf8Way::Scalar);
  return ways;
}

bool IsWellFormedUtf8(std::string_view text, Utf8Way way) {
  switch (way) {
#if VELMORA_UTF8_VECTORS
    case Utf8Way::Avx2:
      if (ThisProcessor().avx2) return IsWellFormedUtf8Avx2(text);
      break;
    case Utf8Way::Ssse3:
      if (ThisProcessor().ssse3) return IsWellFormedUtf8Ssse3(text);
      break;
#endif
    default:
      break;
  }
  return IsWellFormedUtf8Scalar(text);
}

bool IsWellFormedUtf8(std::string_view text) {
#if VELMORA_UTF8_VECTORS
  static const Utf8Way fastest = Utf8WaysHere().front();
  return IsWellFormedUtf8(text, fastest);
#else
  return IsWellFormedUtf8Scalar(text);
#endif
}

}  // namespace game
