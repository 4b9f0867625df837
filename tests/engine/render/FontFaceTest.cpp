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

}  // namespace
}  // namespace engine
