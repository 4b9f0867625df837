// The UTF-8 check of script replies judges every text as the JSON parser judges a string.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "game/story/Utf8Check.h"

namespace game {
namespace {

bool JsonAcceptsAsString(const std::string& text) {
  return nlohmann::json::accept("\"" + text + "\"");
}

// `length` bytes of well-formed text: Hangul, with ASCII to make up the length.
std::string Filler(size_t length) {
  std::string text;
  while (text.size() + 3 <= length) text += "가";
  return text + std::string(length - text.size(), 'a');
}

// Every way this processor has of checking gives the JSON parser's verdict.
void ExpectEveryWayJudges(const std::string& text, bool wellFormed) {
  ASSERT_EQ(IsWellFormedUtf8(text), wellFormed) << testing::PrintToString(text);
  for (Utf8Way way : Utf8WaysHere())
    ASSERT_EQ(IsWellFormedUtf8(text, way), wellFormed)
        << static_cast<int>(way) << " " << testing::PrintToString(text);
}

// Bytes that stand for themselves in a JSON string.
std::vector<char> PlainBytes() {
  std::vector<char> bytes;
  for (int b = 0x20; b <= 0xFF; ++b)
    if (b != '"' && b != '\\') bytes.push_back(static_cast<char>(b));
  return bytes;
}

// A sequence judged by itself, placed where the checks cut their blocks: at the start, across
// the middle and the end of a 32-byte block, in the last part shorter than a block; then at
// the very end of the text, or followed by more text, or by a block of ASCII.
void ExpectJudgedLikeJson(const std::string& sequence) {
  const bool wellFormed = JsonAcceptsAsString(sequence);
  for (size_t offset : {0, 15, 30, 31, 45}) {
    for (const std::string& after : {std::string(), std::string("가a"), std::string(40, 'a')}) {
      ExpectEveryWayJudges(Filler(offset) + sequence + after, wellFormed);
    }
  }
}

TEST(Utf8CheckTest, EveryPairOfBytes) {
  const std::vector<char> bytes = PlainBytes();
  for (char first : bytes)
    for (char second : bytes) ExpectJudgedLikeJson({first, second});
}

TEST(Utf8CheckTest, LeadsOfLongerSequences) {
  // The byte values where a range starts or ends; the fourth byte only needs to be a
  // continuation or not.
  const char edges[] = {'A',    '\x7F', '\x80', '\x8F', '\x90', '\x9F', '\xA0',
                        '\xBF', '\xC2', '\xE0', '\xED', '\xF0', '\xF4', '\xFF'};
  for (int lead = 0xC0; lead <= 0xFF; ++lead)
    for (char second : edges)
      for (char third : edges) {
        ExpectJudgedLikeJson({static_cast<char>(lead), second, third});
        if (lead < 0xE0) continue;
        for (char fourth : {'A', '\x80', '\xBF', '\xC2'})
          ExpectJudgedLikeJson({static_cast<char>(lead), second, third, fourth});
      }
}

// A text of every length of character, each byte in turn broken or the text cut there.
TEST(Utf8CheckTest, OneFaultAtEveryPosition) {
  for (Utf8Way way : Utf8WaysHere())  // no bytes, not even a place for them
    EXPECT_TRUE(IsWellFormedUtf8(std::string_view(), way));
  std::string text;
  for (int i = 0; i < 12; ++i) text += "a한é😀글";
  for (size_t at = 0; at < text.size(); ++at) {
    for (char fault : {'\x80', '\xBF', '\xC1', '\xE0', '\xED', '\xF4', '\xF5', '\xFF', 'z'}) {
      std::string broken = text;
      broken[at] = fault;
      ExpectEveryWayJudges(broken, JsonAcceptsAsString(broken));
    }
    std::string cut = text.substr(0, at);
    ExpectEveryWayJudges(cut, JsonAcceptsAsString(cut));
  }
}

}  // namespace
}  // namespace game
