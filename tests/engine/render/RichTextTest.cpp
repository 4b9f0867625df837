/*
 * Feeds a table of strings to ParseRichText and compares the returned runs, in order, with the
 * expected text and style. A run inherits the base style except where an open tag changes it, so
 * nested tags combine and a closing tag restores what stood before.
 */
#include "engine/render/RichText.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct RunCase {
  const char* text;
  bool rich;
  std::vector<TextRun> runs;
};

const TextStyle kBase{28, Color::Black(), false};
TextStyle With(int size, Color color, bool bold) {
  return {size, color, bold};
}

TEST(RichText, SplitsTaggedTextIntoStyledRuns) {
  // The colour tag's optional fourth pair of hex digits is alpha: 80 is 128, so the expected alpha
  // is 128 / 255, about 0.502.
  const Color red = Color::Rgb(255, 0, 0), halfBlue = Color::Rgb(0, 0, 255, 128 / 255.f);
  const std::vector<RunCase> cases = {
      {"안녕 Velmora", true, {{"안녕 Velmora", kBase}}},
      {"a<b>굵게</b>c",
       true,
       {{"a", kBase}, {"굵게", With(28, Color::Black(), true)}, {"c", kBase}}},
      {"<size=40>큰</size>작은", true, {{"큰", With(40, Color::Black(), false)}, {"작은", kBase}}},
      {"<color=#FF0000>빨강</color>", true, {{"빨강", With(28, red, false)}}},
      {"<color=#0000FF80>반</color>", true, {{"반", With(28, halfBlue, false)}}},
      {"<size=40><b>x</b>y</size>z",
       true,
       {{"x", With(40, Color::Black(), true)},
        {"y", With(40, Color::Black(), false)},
        {"z", kBase}}},
      // Unknown or malformed tags and unmatched closings stay as text.
      {"<i>x</i>", true, {{"<i>x</i>", kBase}}},
      {"<color=red>x</color>", true, {{"<color=red>x</color>", kBase}}},
      {"<size=abc>x", true, {{"<size=abc>x", kBase}}},
      {"x</b>", true, {{"x</b>", kBase}}},
      {"<b>x</size>", true, {{"x</size>", With(28, Color::Black(), true)}}},
      {"3 < 4 > 2", true, {{"3 < 4 > 2", kBase}}},
      {"<b>tail", true, {{"tail", With(28, Color::Black(), true)}}},
      // With rich text off, tags are plain text.
      {"<b>x</b>", false, {{"<b>x</b>", kBase}}},
      {"", true, {}},
  };
  for (const auto& c : cases) {
    auto runs = ParseRichText(c.text, kBase, c.rich);
    // Stops the test on a count mismatch, because the loop below indexes both lists with the same
    // i and would read past the shorter one.
    ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
    for (size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].text, c.runs[i].text) << c.text;
      EXPECT_EQ(runs[i].style.size, c.runs[i].style.size) << c.text;
      EXPECT_EQ(runs[i].style.bold, c.runs[i].style.bold) << c.text;
      // Channels are floats derived from bytes, so they are compared within 0.001, less than one
      // byte step of about 0.0039.
      EXPECT_NEAR(runs[i].style.color.r, c.runs[i].style.color.r, 1e-3) << c.text;
      EXPECT_NEAR(runs[i].style.color.b, c.runs[i].style.color.b, 1e-3) << c.text;
      EXPECT_NEAR(runs[i].style.color.a, c.runs[i].style.color.a, 1e-3) << c.text;
    }
  }
}

}  // namespace
}  // namespace engine
