// The painter keeps one face of the font open per weight and sizes it for each text: a text
// painted after texts of other sizes has exactly the pixels it has in a painter that never drew
// anything else.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/TextPainter.h"

namespace engine {
namespace {

struct Case {
  std::string text;
  int size;
  bool bold;
};

TextPainter::Request RequestOf(const Case& c) {
  TextPainter::Request request;
  request.text = c.text;
  request.base.size = c.size;
  request.base.bold = c.bold;
  request.boxWidth = 300;
  return request;
}

bool SamePixels(const SDL_Surface* a, const SDL_Surface* b) {
  if (!a || !b) return a == b;
  if (a->w != b->w || a->h != b->h) return false;
  for (int y = 0; y < a->h; ++y) {
    const auto* rowA = static_cast<const char*>(a->pixels) + y * a->pitch;
    const auto* rowB = static_cast<const char*>(b->pixels) + y * b->pitch;
    if (std::memcmp(rowA, rowB, static_cast<size_t>(a->w) * 4) != 0) return false;
  }
  return true;
}

TEST(FontFaces, EverySizeFromOneFacePerWeightPaintsAsIfAlone) {
  const std::vector<Case> cases = {
      {"레나가 문을 열었다.", 28, false},
      {"코인 30", 12, false},
      {"<size=40>큰</size> 작은 <b>굵은</b> 글자가 한 줄에 섞여 줄을 넘긴다", 23, false},
      {"플레이어", 28, true},
      {"Morning in the Greenhouse 温室", 64, false},
      {"레나가 문을 열었다.", 18, false},
      {"다시 시도", 28, true},
      {"레나가 문을 열었다.", 28, false},
  };
  auto shared = TextPainter::Create();
  ASSERT_TRUE(shared) << "no font with Hangul installed";
  std::vector<TextPainter::Painted> painted;
  for (const Case& c : cases) painted.push_back(shared->Paint(RequestOf(c)));
  EXPECT_EQ(shared->openFaces(), 2);

  for (size_t i = 0; i < cases.size(); ++i) {
    auto alone = TextPainter::Create();
    ASSERT_TRUE(alone);
    TextPainter::Painted first = alone->Paint(RequestOf(cases[i]));
    ASSERT_TRUE(first.surface) << cases[i].text;
    EXPECT_TRUE(SamePixels(painted[i].surface.get(), first.surface.get()))
        << cases[i].text << " at " << cases[i].size;
  }
}

// A line being typed is laid out whole: each prefix, with the rest laid out but not drawn,
// breaks where the whole line breaks, so no word moves to the next line as it is typed; the
// rest leaves no ink.
TEST(TypedLine, EveryPrefixBreaksWhereTheWholeLineBreaks) {
  auto painter = TextPainter::Create();
  ASSERT_TRUE(painter) << "no font with Hangul installed";
  const std::string whole = "아가씨, 오늘 밤에는 저택의 모든 시계가 열두 번을 울릴 겁니다.";
  TextPainter::Request request;
  request.base.size = 28;
  request.boxWidth = 300;
  request.text = whole;
  const auto lines = painter->Measure(request);
  ASSERT_GE(lines.size(), 2u);
  bool aWordWouldJump = false;
  for (size_t cut = 1; cut < whole.size(); ++cut) {
    if ((static_cast<unsigned char>(whole[cut]) & 0xC0) == 0x80) continue;  // inside a character
    const std::string prefix = whole.substr(0, cut);
    request.text = prefix;
    request.hiddenTail = {};
    aWordWouldJump = aWordWouldJump || painter->Measure(request)[0].width > lines[0].width;
    request.hiddenTail = std::string_view(whole).substr(cut);
    auto typed = painter->Measure(request);
    ASSERT_EQ(typed.size(), lines.size()) << prefix;
    EXPECT_NEAR(typed[0].width, lines[0].width, 3) << prefix;  // pieces measure a little apart
  }
  EXPECT_TRUE(aWordWouldJump);  // the case the whole layout is for

  request.text = "아가씨,";
  request.hiddenTail = " 오늘 밤에는";
  TextPainter::Painted painted = painter->Paint(request);
  request.hiddenTail = {};
  TextPainter::Painted alone = painter->Paint(request);
  ASSERT_TRUE(painted.surface && alone.surface);
  EXPECT_EQ(painted.inkX1 - painted.inkX0, alone.inkX1 - alone.inkX0);
}

}  // namespace
}  // namespace engine
