// The offscreen renderer draws the UI tree: pictures, Korean text where its widget is, rich-text
// colours, clipping, puppets; and it draws only when something visible changed.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Files.h"
#include "engine/media/Sprite.h"
#include "engine/puppet/ModelData.h"
#include "engine/puppet/view/LivePuppet.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "tests/harness/Harness.h"

namespace engine {
namespace {

// Draws small UI trees offscreen and judges them by counting and bounding the pixels of a given
// colour. The fixture puts a white, full-size root under the app; tests hang widgets on it, step
// the harness once so the changes take effect, capture, and scan rectangles of the picture.
// Colours are chosen so that one predicate picks out one widget. Comparing a count inside a box
// with the count on the whole screen proves that nothing was drawn elsewhere. Some tests also read
// the renderer's frame counter or its ink record.
struct Pixel {
  int r, g, b, a;
};

// Rows are packed without padding, four bytes to a pixel: (10, 10) in a 720 wide picture starts at
// byte (10 * 720 + 10) * 4 = 28840. There is no bounds check, so x and y must lie inside the
// picture.
Pixel At(const Picture& p, int x, int y) {
  const auto* px = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
  return {px[0], px[1], px[2], px[3]};
}

// All three channels must be low, so black text counts but a saturated colour such as (220, 30,
// 30) does not. The pale, smoothed edges of glyphs are left out too.
bool IsDark(Pixel p) {
  return p.r < 100 && p.g < 100 && p.b < 100;
}
bool IsWhite(Pixel p) {
  return p.r > 245 && p.g > 245 && p.b > 245;
}

// Pixels matching `pred` in a canvas rectangle, and their bounding box.
struct Found {
  // With no match the box stays inverted (min huge, max -1), and then checks like "minX >= left"
  // and "maxX < right" pass by themselves. Check the count before trusting the box.
  int count = 0;
  int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
};
// The right and bottom edges are exclusive, and the found maxima are inclusive: a fully matching
// rectangle {260, 200, 200, 200} gives minX 260 and maxX 459, so a width is maxX - minX + 1. The
// rectangle must lie within the picture.
template <class Pred>
Found Scan(const Picture& p, Rect r, Pred pred) {
  Found f;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
      if (pred(At(p, x, y))) {
        ++f.count;
        f.minX = std::min(f.minX, x), f.maxX = std::max(f.maxX, x);
        f.minY = std::min(f.minY, y), f.maxY = std::max(f.maxY, y);
      }
  return f;
}

std::shared_ptr<Picture> Solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  std::vector<std::uint8_t> rgba;
  for (int i = 0; i < w * h; ++i) rgba.insert(rgba.end(), {r, g, b, 255});
  return MakePicture(w, h, std::move(rgba));
}

// With anchors and pivot at zero, r is the widget's top left corner and size relative to its
// parent, so under the full-size root it can be used directly as a scan rectangle.
Object* Widget(Object* parent, const char* name, Rect r) {
  Object* o = parent->CreateChild(name);
  auto& rt = o->AddComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = {0, 0};
  rt.pivot = {0, 0};
  rt.anchoredPosition = {r.x, r.y};
  rt.sizeDelta = {r.width, r.height};
  return o;
}

class Screenshot : public testing::Test {
 protected:
  void SetUp() override {
    renderer = SdlRenderer::Create({.offscreen = true});
    ASSERT_TRUE(renderer);
    ASSERT_TRUE(renderer->HasFont()) << "the CJK font (fonts-noto-cjk) must be installed";
    h.app().SetRenderer(renderer.get());
    root = h.app().CreateObject("Canvas");
    root->AddComponent<RectTransform>().Stretch();
    root->AddComponent<Image>().color = Color::White();
  }
  // Returns the component so that a test can still set alignment or wrapping before it steps the
  // harness.
  Text& AddText(const char* name, Rect r, const char* text, int size) {
    auto& t = Widget(root, name, r)->AddComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.color = Color::Black();
    return t;
  }

  harness::Harness h;
  std::unique_ptr<SdlRenderer> renderer;
  Object* root = nullptr;
};

const Rect kTitle{60, 560, 600, 120};
const Rect kPhoto{260, 200, 200, 200};

TEST_F(Screenshot, ShowsThePictureAndTheKoreanTextWhereTheyAre) {
  // One flat colour, so stretching 8 x 8 to 200 x 200 blends nothing and the red pixels can be
  // counted exactly.
  Widget(root, "Photo", kPhoto)->AddComponent<Image>().sprite =
      SpriteFromPicture(Solid(8, 8, 220, 30, 30));
  AddText("Title", kTitle, "안녕하세요, 벨모라!", 48).alignment = TextAnchor::MiddleCenter;
  h.Step();
  auto shot = renderer->Capture(h.app());
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->width, 720);
  ASSERT_EQ(shot->height, 1280);

  auto red = [](Pixel p) { return p.r > 200 && p.g < 60 && p.b < 60; };
  Found photo = Scan(*shot, kPhoto, red);
  EXPECT_EQ(photo.count, 200 * 200);
  EXPECT_EQ(Scan(*shot, {0, 0, 720, 1280}, red).count, 200 * 200);

  // The photo is on the same screen but its red channel is 220, so IsDark sees the text alone.
  Found text = Scan(*shot, kTitle, IsDark);
  EXPECT_GT(text.count, 1500);  // eleven glyphs of 48 px, not a few stray pixels
  // Centred in its box, on one line of about the font's height.
  float middleX = (text.minX + text.maxX) / 2.f, middleY = (text.minY + text.maxY) / 2.f;
  // The box centre is (60 + 300, 560 + 60) = (360, 620). The tolerance is there because ink is
  // measured, and glyphs do not fill their line evenly.
  EXPECT_NEAR(middleX, kTitle.x + kTitle.width / 2, 12);
  EXPECT_NEAR(middleY, kTitle.y + kTitle.height / 2, 12);
  EXPECT_GT(text.maxX - text.minX, 300);
  EXPECT_LT(text.maxY - text.minY, 60);
  // Nothing dark anywhere else on the white screen.
  EXPECT_EQ(Scan(*shot, {0, 0, 720, 1280}, IsDark).count, text.count);
}

// Wrapping measures what it draws: the same font, size, style runs and scale, so no glyph of a
// wrapped text lands outside its box, whatever the script and the output size.
TEST(TextWrap, NoGlyphOfAWrappedTextLandsOutsideItsBox) {
  struct Case {
    const char* name;
    const char* text;
    int size;
    float width;
    TextAnchor alignment;
  };
  const Case cases[] = {
      {"the lawyer's line on the story screen",
       "네. 다만 고인께서 편지를 한 통 남기셨습니다. 직접 읽어 보시지요.", 28, 640,
       TextAnchor::UpperCenter},
      {"Korean", "아가씨, 오늘 밤에는 저택의 모든 시계가 열두 번을 울릴 겁니다. 놀라지 마세요.", 34,
       330, TextAnchor::UpperLeft},
      {"Latin", "The quick brown fox jumps over the lazy dog while the owl clock strikes twelve.",
       40, 300, TextAnchor::UpperLeft},
      {"mixed", "Velmora 저택의 owl clock이 열두 번 울렸다, 12시 정각 (midnight).", 36, 320,
       TextAnchor::UpperRight},
      {"size runs",
       "작은 글씨 <size=56>큰 글씨가</size> 섞인 줄이 상자 끝에서 접힌다 <size=20>작게</size> 끝.",
       32, 360, TextAnchor::UpperLeft},
      {"bold runs",
       "<b>굵은 글씨로</b> 시작해서 보통 글씨로 이어지다가 <b>다시 굵게 WWWW</b> 끝난다.", 34, 330,
       TextAnchor::UpperCenter},
      {"a Latin word longer than the line", "Supercalifragilisticexpialidocious!", 40, 250,
       TextAnchor::UpperLeft},
      {"a Korean run without spaces", "가나다라마바사아자차카타파하가나다라마바사아자차카", 36, 260,
       TextAnchor::UpperLeft},
  };
  // The design canvas at its own size and scaled down, where font sizes round.
  for (int surfaceWidth : {720, 540, 450}) {
    // Multiplying first keeps the integer division exact: 540 gives 960 and 450 gives 800, so the
    // 9:16 shape of the canvas is kept at each size.
    int surfaceHeight = surfaceWidth * 1280 / 720;
    auto renderer =
        SdlRenderer::Create({.offscreen = true, .width = surfaceWidth, .height = surfaceHeight});
    ASSERT_TRUE(renderer);
    ASSERT_TRUE(renderer->HasFont());
    const float scale = surfaceWidth / 720.f;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(surfaceWidth) + " px");
      // A new harness for each case starts from an empty tree, so no earlier text is in the
      // picture; the renderer is shared by the cases of one size.
      harness::Harness h;
      h.app().SetRenderer(renderer.get());
      Object* root = h.app().CreateObject("Canvas");
      root->AddComponent<RectTransform>().Stretch();
      root->AddComponent<Image>().color = Color::White();
      // The box is 600 high, ample for these texts, as this test is about the width; the bottom
      // edge is not checked.
      const Rect box{40, 300, c.width, 600};
      auto& t = Widget(root, "Text", box)->AddComponent<Text>();
      t.text = c.text;
      t.fontSize = c.size;
      t.alignment = c.alignment;
      t.color = Color::Black();
      h.Step();
      auto shot = renderer->Capture(h.app());
      ASSERT_TRUE(shot);
      // Wider than IsDark on purpose: it also counts the smoothed rims of glyphs, which are the
      // first pixels to cross an edge.
      auto inked = [](Pixel p) { return p.r < 200 || p.g < 200 || p.b < 200; };
      Found all = Scan(*shot, {0, 0, float(shot->width), float(shot->height)}, inked);
      // Without ink the box of Found would pass the edge checks below, so this has to come first.
      ASSERT_GT(all.count, 200);
      // Floor and ceil admit a pixel that the box covers only in part. For the 330 wide box at 450
      // px the right edge is 370 * 0.625 = 231.25, so the last column allowed is 231.
      EXPECT_GE(all.minX, std::floor(box.x * scale));
      EXPECT_LT(all.maxX, std::ceil((box.x + box.width) * scale));
      EXPECT_GE(all.minY, std::floor(box.y * scale));
      EXPECT_GT(all.maxY - all.minY, c.size * scale * 1.5f);  // it did wrap
    }
  }
}

// A text that shrinks to fit keeps every glyph inside its box's height too, at each of the
// story text's sizes; the same text without it runs out of the box.
TEST(TextWrap, AShrinkToFitTextKeepsItsGlyphsInsideTheBoxHeight) {
  auto renderer = SdlRenderer::Create({.offscreen = true});
  ASSERT_TRUE(renderer);
  ASSERT_TRUE(renderer->HasFont());
  const std::string line =
      "아가씨, 오늘 밤에는 저택의 모든 시계가 열두 번을 울릴 겁니다. 놀라지 마세요. 변호사는 "
      "편지를 내밀며 천천히 말을 이었다. 고인께서는 이 편지를 꼭 아가씨께서 직접 읽으셔야 "
      "한다고 하셨습니다. 봉투에는 낯선 문장이 찍혀 있었고, 종이는 오래되어 누렇게 바래 있었다.";
  struct Case {
    int size;
    float spacing;
    bool fit;
  };
  // The bottom edge is at y 520. The first and last cases below differ only in shrinkToFit, so the
  // different outcome at size 34 comes from that flag alone.
  const Rect box{40, 300, 640, 220};
  for (const Case& c :
       {Case{34, 1.15f, false}, Case{24, 1, true}, Case{28, 1, true}, Case{34, 1.15f, true}}) {
    SCOPED_TRACE(std::to_string(c.size) + (c.fit ? " shrinking" : " as set"));
    harness::Harness h;
    h.app().SetRenderer(renderer.get());
    Object* root = h.app().CreateObject("Canvas");
    root->AddComponent<RectTransform>().Stretch();
    root->AddComponent<Image>().color = Color::White();
    auto& t = Widget(root, "Text", box)->AddComponent<Text>();
    t.text = line;
    t.fontSize = c.size;
    t.lineSpacing = c.spacing;
    t.shrinkToFit = c.fit;
    t.color = Color::Black();
    h.Step();
    auto shot = renderer->Capture(h.app());
    ASSERT_TRUE(shot);
    auto inked = [](Pixel p) { return p.r < 200 || p.g < 200 || p.b < 200; };
    Found all = Scan(*shot, {0, 0, float(shot->width), float(shot->height)}, inked);
    // Guards the edge checks against an empty scan, and against a text shrunk away to almost
    // nothing.
    ASSERT_GT(all.count, 200);
    EXPECT_GE(all.minX, box.x);
    EXPECT_LT(all.maxX, box.x + box.width);
    EXPECT_GE(all.minY, box.y);
    if (c.fit)
      EXPECT_LT(all.maxY, box.y + box.height);
    else
      EXPECT_GT(all.maxY, box.y + box.height);  // the case is one that needs the shrinking
  }
}

TEST_F(Screenshot, WrapsAlignsAndColoursRichText) {
  const Rect box{100, 300, 300, 400};
  auto& t =
      AddText("Story", box, "<color=#0000FF>파란</color> 하늘 아래 우리는 오래오래 걸었다", 40);
  t.alignment = TextAnchor::UpperRight;
  h.Step();
  auto shot = renderer->Capture(h.app());
  ASSERT_TRUE(shot);
  Found blue = Scan(*shot, box, [](Pixel p) { return p.b > 200 && p.r < 80 && p.g < 80; });
  // The blue run fails IsDark through its blue channel, so these bounds describe only the black
  // rest of the text.
  Found dark = Scan(*shot, box, IsDark);
  EXPECT_GT(blue.count, 200);
  EXPECT_GT(dark.count, 1000);
  // Wrapped into several lines inside the box, right-aligned.
  EXPECT_GT(dark.maxY - dark.minY, 100);
  // The box ends at x 400, so ink must reach column 392; the 8 pixels leave room for the space
  // beside the last glyph.
  EXPECT_GE(dark.maxX, box.x + box.width - 8);
  EXPECT_EQ(Scan(*shot, {0, 0, 720, 1280}, IsDark).count, dark.count);
}

TEST_F(Screenshot, ClipsToMaskAndDrawsPuppetsAndFills) {
  Object* mask = Widget(root, "List", {40, 900, 200, 100});
  mask->AddComponent<Mask>();
  // The row is 600 x 200 inside a 200 x 100 mask, so only 200 x 100 of it may show. The scan of
  // the whole screen and that of the mask must give the same count.
  Widget(mask, "Row", {0, 0, 600, 200})->AddComponent<Image>().color = Color::Rgb(0, 200, 0);

  auto& bar = Widget(root, "Bar", {40, 1100, 400, 40})->AddComponent<Image>();
  bar.color = Color::Rgb(0, 0, 0);
  bar.type = Image::Type::Filled;
  // A quarter of the 400 wide bar is 100 columns, which the scan below measures as maxX - minX +
  // 1.
  bar.fillAmount = 0.25f;

  auto data = std::make_shared<puppet::ModelData>();
  data->width = 100;
  data->height = 200;
  puppet::PartDef part;
  part.id = "body";
  data->parts.push_back(part);
  puppet::DrawableDef body;
  body.id = "body";
  body.part = 0;
  body.picture = Solid(4, 4, 200, 0, 200);
  body.width = 50;
  body.height = 100;
  body.positionX = 50;
  body.positionY = 100;
  data->drawables.push_back(body);
  // Called once the part and the drawable are in the model, before a LivePuppet gets it.
  data->BuildIndex();
  Widget(root, "Puppet", {400, 100, 200, 400})->AddComponent<LivePuppet>(data);

  h.Step();
  auto shot = renderer->Capture(h.app());
  ASSERT_TRUE(shot);
  auto green = [](Pixel p) { return p.g > 150 && p.r < 60 && p.b < 60; };
  EXPECT_EQ(Scan(*shot, {0, 0, 720, 1280}, green).count, 200 * 100);
  EXPECT_EQ(Scan(*shot, {40, 900, 200, 100}, green).count, 200 * 100);

  Found fill = Scan(*shot, {40, 1100, 400, 40}, IsDark);
  EXPECT_EQ(fill.maxX - fill.minX + 1, 100);

  // The model (100 x 200 units) fills the 200 x 400 rectangle at scale 2; its body is the
  // middle 100 x 200 pixels.
  Found magenta =
      Scan(*shot, {0, 0, 720, 1280}, [](Pixel p) { return p.r > 150 && p.b > 150 && p.g < 60; });
  // The body is 50 x 100 units centred on (50, 100), so its corner is at (25, 50). At scale 2 from
  // (400, 100) that is pixel (450, 200). The tolerances allow for blended edge pixels.
  EXPECT_NEAR(magenta.count, 100 * 200, 400);
  EXPECT_NEAR(magenta.minX, 450, 1);
  EXPECT_NEAR(magenta.minY, 200, 1);
}

TEST_F(Screenshot, DrawsOnlyWhenSomethingVisibleChanged) {
  auto& t = AddText("Title", kTitle, "기다리는 중", 40);
  h.Step();
  // The baseline comes after the first step has drawn. Thirty idle frames must leave it alone, and
  // then the new text and the hidden widget must cost one drawing each.
  std::uint64_t drawn = renderer->FramesDrawn();
  EXPECT_TRUE(renderer->DrewLastFrame());
  h.Frames(30);
  EXPECT_EQ(renderer->FramesDrawn(), drawn);
  t.text = "계속";
  h.Step();
  EXPECT_EQ(renderer->FramesDrawn(), drawn + 1);
  h.Find("Canvas/Title")->SetActive(false);
  h.Step();
  EXPECT_EQ(renderer->FramesDrawn(), drawn + 2);
}

TEST_F(Screenshot, WritesThePngFile) {
  AddText("Title", kTitle, "스크린샷", 40);
  h.Step();
  auto file = h.dataDir() / "shot.png";
  ASSERT_TRUE(renderer->SaveScreenshot(h.app(), file));
  // Reading the file back through the decoder checks what was really written, not the picture in
  // memory.
  auto decoded = DecodeImage(ReadFile(file).value_or(""));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, 720);
  EXPECT_EQ(decoded->height, 1280);
  EXPECT_GT(Scan(*decoded, kTitle, IsDark).count, 300);
  EXPECT_TRUE(IsWhite(At(*decoded, 10, 10)));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A 9-slice picture keeps its corners at their size however large the box, and the middle
// stretches; the ink record says where each text's glyphs went.
TEST_F(Screenshot, SlicedPictureKeepsItsCornersAndTheInkRecordFindsEachText) {
  // 12 x 12: red 4-pixel corners, green edges, blue middle.
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      // The first and last four columns or rows are the edge: (2, 9) is in both bands and red, (0,
      // 5) is in one and green, (5, 5) is in none and blue. The border of 4 set below matches
      // these bands.
      bool edgeX = x < 4 || x >= 8, edgeY = y < 4 || y >= 8;
      if (edgeX && edgeY)
        rgba.insert(rgba.end(), {220, 0, 0, 255});
      else if (edgeX || edgeY)
        rgba.insert(rgba.end(), {0, 200, 0, 255});
      else
        rgba.insert(rgba.end(), {0, 0, 220, 255});
    }
  auto sprite = SpriteFromPicture(MakePicture(12, 12, std::move(rgba)));
  sprite->border = {4, 4, 4, 4};
  auto& image = Widget(root, "Frame", {100, 100, 400, 200})->AddComponent<Image>();
  image.sprite = sprite;
  image.type = Image::Type::Sliced;
  // Unwrapped in a box of 60, the text has to run far past its right edge, which tells the
  // recorded ink from the recorded box.
  AddText("Caption", {100, 400, 60, 40}, "벨모라 저택의 정문", 28).wrap = false;

  SdlRenderer::InkRecord record;
  // The renderer is given the address of a local, so it is set before the step and taken back with
  // nullptr after the capture, while the record still exists.
  renderer->RecordInk(&record);
  h.Step();
  auto shot = renderer->Capture(h.app());
  renderer->RecordInk(nullptr);
  ASSERT_TRUE(shot);
  auto red = [](Pixel p) { return p.r > 200 && p.g < 40 && p.b < 40; };
  auto blue = [](Pixel p) { return p.b > 200 && p.r < 40 && p.g < 40; };
  // Four corners of 4 x 4 make 64 red pixels. Had the corners been stretched with the 400 x 200
  // box, there would be many more.
  EXPECT_EQ(Scan(*shot, {100, 100, 400, 200}, red).count, 4 * 4 * 4);
  EXPECT_TRUE(red(At(*shot, 100, 100)) && red(At(*shot, 499, 299)));
  auto green = [](Pixel p) { return p.g > 180 && p.r < 40 && p.b < 40; };
  EXPECT_TRUE(green(At(*shot, 300, 101)) && green(At(*shot, 101, 200)));
  // The middle is the box less 4 pixels on each side: 400 - 8 by 200 - 8, starting at (104, 104).
  EXPECT_EQ(Scan(*shot, {104, 104, 392, 192}, blue).count, 392 * 192);

  ASSERT_EQ(record.texts.size(), 1u);
  const auto& caption = record.texts[0];
  EXPECT_EQ(caption.text, "벨모라 저택의 정문");
  EXPECT_FLOAT_EQ(caption.box.width, 60);
  EXPECT_GT(caption.ink.width, 150);  // one unwrapped line, far wider than its box
  EXPECT_LT(caption.ink.height, 40);
  EXPECT_FALSE(record.covers.empty());
}

// The ink record names a word the layout had to break between characters, with a slash at the
// break; a text that wraps between its words names none, nor one that shrinks to fit (it is
// drawn smaller rather than broken).
TEST_F(Screenshot, TheInkRecordNamesAWordBrokenBetweenCharacters) {
  struct Case {
    const char* text;
    float width;
    bool shrink, broken;
  };
  // "Locked" appears three times: too wide for 70, fitting in 200, and at 70 again with shrinking
  // on, so width and shrinking are each shown to decide the result.
  for (const Case& c :
       {Case{"Locked", 70, false, true}, Case{"잠긴슬롯입니다", 90, false, true},
        Case{"Locked", 200, false, false}, Case{"벨모라 저택의 정문", 150, false, false},
        Case{"Locked", 70, true, false}}) {
    SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.width) +
                 (c.shrink ? " shrinking" : ""));
    const Rect r{100, 500, c.width, 300};
    Object* box = Widget(root, "Label", r);
    auto& t = box->AddComponent<Text>();
    t.text = c.text;
    t.fontSize = 28;
    t.shrinkToFit = c.shrink;
    t.color = Color::Black();
    SdlRenderer::InkRecord record;
    renderer->RecordInk(&record);
    h.Step();
    ASSERT_TRUE(renderer->Capture(h.app()));
    renderer->RecordInk(nullptr);
    // The labels of earlier cases stay in the tree but are inactive, so only this case's text may
    // be recorded.
    ASSERT_EQ(record.texts.size(), 1u);
    const std::string& word = record.texts[0].brokenWord;
    if (c.broken) {
      ASSERT_NE(word.find('/'), std::string::npos);
      std::string joined = word;
      // Takes out each slash, however many breaks there were. What is left must be the whole text,
      // so the test does not depend on where the font makes the word break.
      std::erase(joined, '/');
      EXPECT_EQ(joined, c.text);
    } else {
      EXPECT_EQ(word, "");
      // Unbroken must not mean overflowing: the ink has to end within the box, give or take one
      // pixel, also for the shrunk label.
      EXPECT_LE(record.texts[0].ink.x + record.texts[0].ink.width, r.x + r.width + 1);
    }
    box->SetActive(false);  // the next case's label alone
  }
}

}  // namespace
}  // namespace engine
