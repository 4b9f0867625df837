// The last step of fitting a label: wrapped and shrunk to the smallest size, a text still too
// big for its box ends early with "…", and what is drawn stays inside the box.
#include <gtest/gtest.h>

#include "engine/render/SdlRenderer.h"
#include "engine/render/TextFit.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "tests/harness/Harness.h"

namespace engine {
namespace {

// Both tests run over these cases: the first places a label at the box's position on a screen, the
// second uses only its width and height.
struct Case {
  const char* name;
  const char* text;
  Rect box;
  bool wrap;
  bool rich;
};

// Each text must overflow its box even at Text::kMinFitSize, or the second test stops before it
// reaches Ellipsize.
const Case kCases[] = {
    {"a Korean place name on one line",
     "벨모라 저택의 정문 앞, 비에 젖은 돌계단과 오래된 분수대",
     {100, 200, 160, 40},
     false,
     false},
    {"an English caption wrapped in a small card",
     "The lawyer hands over a letter sealed with an unfamiliar crest, yellowed with age, and "
     "asks the lady to read it herself before the clocks strike twelve",
     {100, 400, 180, 44},
     true,
     false},
    {"rich text, never cut inside a tag",
     "<b>Ep.12</b> <color=#8E4A66>The night the mansion's clocks all struck thirteen</color>",
     {100, 600, 150, 30},
     false,
     true},
};

TEST(TextFit, AShrunkTextThatStillDoesNotFitEndsWithAnEllipsisInsideItsBox) {
  auto renderer = SdlRenderer::Create({.offscreen = true});
  ASSERT_TRUE(renderer);
  ASSERT_TRUE(renderer->HasFont()) << "the CJK font (fonts-noto-cjk) must be installed";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    harness::Harness h;
    h.app().SetRenderer(renderer.get());
    Object* root = h.app().CreateObject("Canvas");
    root->AddComponent<RectTransform>().Stretch();
    root->AddComponent<Image>().color = Color::White();
    Object* o = root->CreateChild("Label");
    auto& rt = o->AddComponent<RectTransform>();
    // Anchors and pivot at the parent's origin make the box's x and y the label's corner on the
    // canvas, so the recorded ink can be compared with c.box directly.
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.anchoredPosition = {c.box.x, c.box.y};
    rt.sizeDelta = {c.box.width, c.box.height};
    auto& label = o->AddComponent<Text>();
    label.text = c.text;
    label.fontSize = 28;
    label.wrap = c.wrap;
    label.richText = c.rich;
    label.color = Color::Black();
    label.shrinkToFit = true;

    // The renderer outlives this loop pass and holds a pointer to the local record, so recording
    // has to be switched off before the record goes out of scope.
    SdlRenderer::InkRecord record;
    renderer->RecordInk(&record);
    h.Step();
    ASSERT_TRUE(renderer->Capture(h.app()));
    renderer->RecordInk(nullptr);
    ASSERT_EQ(record.texts.size(), 1u);
    const Rect ink = record.texts[0].ink;
    // One unit of slack on each side: for the first case the ink has to lie between x 99 and 261.
    EXPECT_GE(ink.x, c.box.x - 1);
    EXPECT_GE(ink.y, c.box.y - 1);
    EXPECT_LE(ink.x + ink.width, c.box.x + c.box.width + 1);
    EXPECT_LE(ink.y + ink.height, c.box.y + c.box.height + 1);
    EXPECT_GT(ink.width, c.box.width / 2) << "it still says most of what fits";
  }
}

TEST(TextFit, TheEllipsisComesAfterTheLongestStartThatFits) {
  auto painter = TextPainter::Create();
  ASSERT_TRUE(painter);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TextPainter::Request req;
    req.text = c.text;
    // The ellipsis is the step after shrinking, so the request starts at the smallest size.
    req.base = {Text::kMinFitSize, Color::Black(), false};
    req.wrap = c.wrap;
    req.richText = c.rich;
    req.boxWidth = c.box.width;
    ASSERT_FALSE(FitsBox(*painter, req, c.box.width, c.box.height)) << "a case that needs it";

    const std::string shown = Ellipsize(*painter, req, c.box.width, c.box.height);
    ASSERT_TRUE(shown.ends_with(kEllipsis)) << shown;
    const std::string start = shown.substr(0, shown.size() - kEllipsis.size());
    // The size is in bytes: a Hangul syllable takes three in UTF-8, so more than four means at
    // least two characters of the Korean case.
    ASSERT_GT(start.size(), 4u) << shown;
    EXPECT_TRUE(std::string_view(c.text).starts_with(start)) << shown;
    EXPECT_NE(start.back(), ' ');
    const size_t open = start.rfind('<'), close = start.rfind('>');
    EXPECT_TRUE(open == std::string::npos || (close != std::string::npos && close > open))
        << "cut inside a tag: " << shown;
    TextPainter::Request drawn = req;
    drawn.text = shown;
    EXPECT_TRUE(FitsBox(*painter, drawn, c.box.width, c.box.height)) << shown;
    // One more character (with what follows it up to the next cut) would not fit.
    size_t next = start.size() + 1;
    // Moves on to the next place a cut may fall: past UTF-8 continuation bytes, and past spaces,
    // since a start never ends in one. Before a Hangul syllable that adds three bytes, before a
    // space and a syllable four.
    while (next < std::string_view(c.text).size() &&
           ((static_cast<unsigned char>(c.text[next]) & 0xC0) == 0x80 || c.text[next - 1] == ' '))
      ++next;
    std::string longer = std::string(c.text).substr(0, next) + std::string(kEllipsis);
    drawn.text = longer;
    // Rich text is left out because stepping by characters ignores tags and could stop inside one.
    if (!c.rich) {
      EXPECT_FALSE(FitsBox(*painter, drawn, c.box.width, c.box.height)) << longer;
    }
  }
}

}  // namespace
}  // namespace engine
