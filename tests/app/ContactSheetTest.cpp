// The contact sheet's checks of a frame's texts, and which transcript lines name a screen.
#include <gtest/gtest.h>

#include "app/ContactSheet.h"

namespace velmora {
namespace {

using Record = engine::SdlRenderer::InkRecord;

engine::SdlRenderer::DrawnText Text(std::string text, engine::Rect box, engine::Rect ink,
                                    size_t order, std::optional<engine::Rect> clip = std::nullopt,
                                    std::string brokenWord = "") {
  // The values follow the member order of DrawnText, where clip stands before order; the helper's
  // parameters have them the other way round so that clip can be left out.
  return {nullptr, std::move(text), box, ink, clip, order, std::move(brokenWord)};
}

// Each case is one frame's record, its texts and then its covers, with the exact faults CheckInk
// must report in order.
TEST(ContactSheet, FindsInkOutsideItsBoxAndTextsOnEachOther) {
  struct Case {
    const char* name;
    Record record;
    std::vector<std::string> faults;  // "outside TEXT", "overlap A/B" or "broken WORD"
  };
  // Spans x 100 to 300 and y 100 to 140. Ink from 99 to 301 is one unit over on each side and
  // passes; ink from 90 to 320 is a fault.
  const engine::Rect box{100, 100, 200, 40};
  // The last number of a text or cover is its place in the drawing order: cover 2 hides text 1 but
  // not text 3. In the hint case the inks share the strip from y 1092 to 1101, while the two side
  // by side end at x 190 and start at 310.
  const Case cases[] = {
      {"ink inside its box", {{Text("a", box, {110, 105, 150, 30}, 1)}, {}}, {}},
      {"a pixel astray is antialiasing", {{Text("a", box, {99, 100, 202, 40}, 1)}, {}}, {}},
      {"cut text: wider than its box",
       {{Text("a", box, {90, 105, 230, 30}, 1)}, {}},
       {"outside a"}},
      {"a second line below the box",
       {{Text("a", box, {110, 105, 150, 70}, 1)}, {}},
       {"outside a"}},
      {"a hint over the dialogue",
       {{Text("line", {40, 1000, 640, 200}, {41, 1032, 550, 69}, 1),
         Text("hint", {320, 1080, 360, 40}, {327, 1092, 346, 20}, 2)},
        {}},
       {"overlap line/hint"}},
      {"side by side",
       {{Text("a", box, {110, 105, 80, 30}, 1),
         Text("b", {300, 100, 200, 40}, {310, 105, 80, 30}, 2)},
        {}},
       {}},
      {"under a popup's dimming",
       {{Text("a", box, {90, 105, 230, 30}, 1)}, {{{0, 0, 720, 1280}, 2}}},
       {}},
      {"a cover drawn before it hides nothing",
       {{Text("a", box, {90, 105, 230, 30}, 3)}, {{{0, 0, 720, 1280}, 2}}},
       {"outside a"}},
      {"scrolled out of its list",
       {{Text("a", box, {90, 105, 230, 30}, 1, engine::Rect{0, 500, 720, 300})}, {}},
       {}},
      {"a chip's word on two lines, inside its box",
       {{Text("Locked", box, {110, 102, 60, 36}, 1, std::nullopt, "Locke/d")}, {}},
       {"broken Locke/d"}},
      {"a broken word under a popup's dimming",
       {{Text("Locked", box, {110, 102, 60, 36}, 1, std::nullopt, "Locke/d")},
        {{{0, 0, 720, 1280}, 2}}},
       {}},
  };
  using Kind = InkFault::Kind;
  for (const Case& c : cases) {
    std::vector<std::string> found;
    // A broken word is carried in other, with its break marked by a slash, so that kind prints
    // other instead of text.
    for (const InkFault& f : CheckInk("screen", c.record))
      found.push_back(f.kind == Kind::Outside   ? "outside " + f.text
                      : f.kind == Kind::Overlap ? "overlap " + f.text + "/" + f.other
                                                : "broken " + f.other);
    EXPECT_EQ(found, c.faults) << c.name;
  }
}

TEST(ContactSheet, NamesAScreenForEachLineThatShowsOne) {
  // An empty name means the line shows no screen worth a picture, as when the history closes. The
  // number after an illustration is dropped, and a popup is named by its title before the bar,
  // with the title's own spaces kept.
  const std::pair<const char*, const char*> cases[] = {
      {"scene Main", "scene-Main"},
      {"panel shop free", "panel-shop-free"},
      {"panel illustration 3", "panel-illustration"},
      {"popup 슬롯 구매 | 슬롯을 추가하시겠습니까?", "popup-슬롯 구매"},
      {"say 지석 | 어서 오세요.", "story-text"},
      {"choice 2 | 차를 부탁해요.", "choice"},
      {"history 12", "history"},
      {"history closed", ""},
      {"tab accessory", "wardrobe-accessory"},
      {"view off", "view-mode"},
      {"coins 30", ""},
  };
  for (auto [line, screen] : cases) EXPECT_EQ(ScreenOfLine(line), screen) << line;
}

}  // namespace
}  // namespace velmora
