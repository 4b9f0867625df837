// Texts come from the renderer's caches when they did not change, a typed line is painted from
// the pieces it had one character before, and offscreen a frame is drawn again only where it
// changed: none of it may show on screen. A text drawn again, typed out, or put in place of
// another has exactly the pixels of a first draw of the whole screen.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>

#include "engine/media/Sprite.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/TextPainter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "tests/harness/Harness.h"

namespace engine {
namespace {

// Where each UTF-8 character of the text ends.
std::vector<size_t> CharacterEnds(const std::string& text) {
  std::vector<size_t> ends;
  for (size_t i = 1; i <= text.size(); ++i)
    if (i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ends.push_back(i);
  return ends;
}

size_t DifferentPixels(const Picture& a, const Picture& b) {
  if (a.width != b.width || a.height != b.height) return static_cast<size_t>(-1);
  size_t count = 0;
  for (size_t i = 0; i < a.rgba.size(); i += 4)
    count += !std::equal(&a.rgba[i], &a.rgba[i] + 4, &b.rgba[i]);
  return count;
}

std::shared_ptr<Sprite> Gradient(int side) {
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x * 255 / side),
                               static_cast<std::uint8_t>(y * 255 / side), 160,
                               static_cast<std::uint8_t>(x % 3 ? 255 : 128)});
  return SpriteFromPicture(MakePicture(side, side, std::move(rgba)));
}

Object* Widget(Object* parent, const char* name, Rect r) {
  Object* o = parent->CreateChild(name);
  auto& rt = o->AddComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
  rt.anchoredPosition = {r.x, r.y};
  rt.sizeDelta = {r.width, r.height};
  return o;
}

// A story screen's layers under and over a text: a stretched picture, a translucent box, a
// turned picture and a masked stretched picture across the text, and a list whose stretched
// pictures its mask cuts.
struct Screen {
  Screen() {
    Object* root = h.app().CreateObject("Canvas");
    root->AddComponent<RectTransform>().Stretch();
    root->AddComponent<Image>().sprite = Gradient(61);
    Widget(root, "Box", {40, 280, 460, 540})->AddComponent<Image>().color =
        Color::Rgb(250, 240, 230, 0.8f);
    text = &Widget(root, "Text", {60, 300, 420, 500})->AddComponent<Text>();
    text->color = Color::Rgb(40, 30, 50);
    Object* seal = Widget(root, "Seal", {300, 380, 90, 60});
    seal->GetComponent<RectTransform>()->rotation = 20;
    seal->AddComponent<Image>().sprite = Gradient(17);
    Object* portrait = Widget(root, "Portrait", {380, 420, 200, 150});  // across the text
    portrait->AddComponent<Mask>();
    Widget(portrait, "Picture", {-30, -20, 260, 190})->AddComponent<Image>().sprite = Gradient(29);
    Object* list = Widget(root, "List", {520, 200, 160, 300});
    list->AddComponent<Mask>();
    for (int i = 0; i < 4; ++i)
      Widget(list, "Row", {10, -40.f + i * 90, 130, 85})->AddComponent<Image>().sprite =
          Gradient(23 + i);
  }
  harness::Harness h;
  Text* text = nullptr;
};

std::shared_ptr<Picture> FirstDraw(Screen& screen, int surfaceWidth) {
  auto fresh = SdlRenderer::Create(
      {.offscreen = true, .width = surfaceWidth, .height = surfaceWidth * 1280 / 720});
  return fresh ? fresh->Capture(screen.h.app()) : nullptr;
}

TEST(TextCache, CachedTypedAndReplacedTextsHaveThePixelsOfAFirstDraw) {
  struct Case {
    const char* name;
    const char* text;
    const char* before;  // what stood there before it was replaced
    int size;
    TextAnchor alignment;
  };
  const Case cases[] = {
      {"Korean", "안녕하세요, 벨모라의 밤입니다.", "안녕하세요, 벨모라의 낮입니다.", 40,
       TextAnchor::UpperLeft},
      {"rich text",
       "<b>굵은 글씨</b>와 보통 글씨, <size=52>큰 글씨</size>와 <color=#2050C0>파란 "
       "글씨</color>가 한 줄에 섞여 접힌다.",
       "<b>굵은 글씨</b>만 있다.", 32, TextAnchor::UpperCenter},
      {"a wrapped line",
       "오늘 밤은 유난히 별이 밝네요. 아가씨, 정원에 잠깐 나가 보지 않으실래요? Velmora의 밤은 "
       "언제나 조용하지만, 오늘만큼은 특별하니까요.",
       "오늘 밤은 유난히 별이 밝네요.", 30, TextAnchor::UpperRight},
      {"a text that changed in its last character", "가나다라 마바사아 자차카타",
       "가나다라 마바사아 자차카파", 36, TextAnchor::MiddleCenter},
  };
  // At the canvas size and scaled down, where font sizes round; one renderer per size keeps
  // its caches from case to case.
  for (int surfaceWidth : {720, 450}) {
    auto cached = SdlRenderer::Create(
        {.offscreen = true, .width = surfaceWidth, .height = surfaceWidth * 1280 / 720});
    ASSERT_TRUE(cached);
    ASSERT_TRUE(cached->HasFont()) << "the CJK font (fonts-noto-cjk) must be installed";
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(surfaceWidth) + " px");
      Screen screen;
      screen.text->fontSize = c.size;
      screen.text->alignment = c.alignment;
      screen.text->text = c.text;
      auto first = FirstDraw(screen, surfaceWidth);
      ASSERT_TRUE(first);
      screen.h.app().SetRenderer(cached.get());

      const std::string full = c.text;
      for (size_t end : CharacterEnds(full)) {  // typed out, a frame per character
        screen.text->text = full.substr(0, end);
        screen.h.Step();
      }
      auto typed = cached->Capture(screen.h.app());
      ASSERT_TRUE(typed);
      EXPECT_GT(cached->PartFramesDrawn(), 0u) << "typing redraws only the line";
      EXPECT_EQ(DifferentPixels(*typed, *first), 0u) << "typed out";
      auto again = cached->Capture(screen.h.app());
      EXPECT_EQ(DifferentPixels(*again, *first), 0u) << "drawn again";

      screen.text->text = c.before;
      screen.h.Step();
      auto before = cached->Capture(screen.h.app());
      EXPECT_GT(DifferentPixels(*before, *first), 0u) << "the other text shows";
      screen.text->text = c.text;
      screen.h.Step();
      auto replaced = cached->Capture(screen.h.app());
      EXPECT_EQ(DifferentPixels(*replaced, *first), 0u) << "back in place of the other";
    }
  }
}

enum class Output { Offscreen, Window };

// A window is made on SDL's offscreen video driver with the software renderer: no display is
// needed, and the window's path (a kept frame texture presented whole) is the one drawn.
std::unique_ptr<SdlRenderer> MakeRenderer(Output output, int width, int height) {
  if (output == Output::Offscreen)
    return SdlRenderer::Create({.offscreen = true, .width = width, .height = height});
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SdlRenderer::Create(
      {.width = width, .height = height, .vsync = false, .anyVideoDriver = true});
}

// Whatever else changes on a screen, one thing at a time, is drawn again only where it was and
// is now, and the screen has exactly the pixels of a first draw of it; also letterboxed, and in
// a window, whose back buffer is not kept from frame to frame.
TEST(PartialRedraw, EveryKindOfChangeLeavesThePixelsOfAFirstDraw) {
  for (auto [output, width, height] :
       {std::tuple{Output::Offscreen, 720, 1280}, std::tuple{Output::Offscreen, 600, 900},
        std::tuple{Output::Window, 720, 1280}, std::tuple{Output::Window, 600, 900}}) {
    SCOPED_TRACE(std::string(output == Output::Window ? "window " : "offscreen ") +
                 std::to_string(width) + "x" + std::to_string(height));
    harness::Harness h;
    Object* root = h.app().CreateObject("Canvas");
    root->AddComponent<RectTransform>().Stretch();
    root->AddComponent<Image>().sprite = Gradient(61);
    auto* moved = Widget(root, "Moved", {30, 100, 77, 53})->GetComponent<RectTransform>();
    moved->object().AddComponent<Image>().sprite = Gradient(19);
    auto* turned = Widget(root, "Turned", {300, 700, 90, 60})->GetComponent<RectTransform>();
    turned->object().AddComponent<Image>().sprite = Gradient(17);
    auto& filled = Widget(root, "Filled", {50, 900, 300, 40})->AddComponent<Image>();
    filled.sprite = Gradient(23);
    filled.type = Image::Type::Filled;
    auto& box = Widget(root, "Box", {420, 900, 200, 40})->AddComponent<Image>();
    box.color = Color::Rgb(200, 30, 30, 0.5f);
    auto& slider = Widget(root, "Slider", {60, 1000, 500, 40})->AddComponent<Slider>();
    auto& field = Widget(root, "Field", {60, 1100, 400, 60})->AddComponent<InputField>();
    field.Focus();
    Object* portrait = Widget(root, "Portrait", {380, 200, 200, 150});
    portrait->AddComponent<Mask>();
    auto* masked = Widget(portrait, "Picture", {-30, -20, 260, 190})->GetComponent<RectTransform>();
    masked->object().AddComponent<Image>().sprite = Gradient(29);

    const std::function<void(int)> changes[] = {
        [&](int i) {
          moved->anchoredPosition = {30 + i * 3.7f, 100 + i * 1.3f};
        },
        [&](int i) { turned->rotation = i * 7.f; },
        [&](int i) { filled.fillAmount = static_cast<float>(i % 17) / 16; },
        [&](int i) { box.color.a = static_cast<float>(i % 5) / 4; },
        [&](int i) { slider.SetValue(static_cast<float>(i % 11) / 10); },
        [&](int) { field.Type("가나다라마바사아자차카타파하"); },  // past the field's end
        [&](int) { field.Backspace(); },
        [&](int i) {
          masked->anchoredPosition = {-30.f + i, -20 + i * 0.5f};
        },
    };
    auto cached = MakeRenderer(output, width, height);
    ASSERT_TRUE(cached);
    h.app().SetRenderer(cached.get());
    for (int i = 0; i < 48; ++i) {
      changes[i % std::size(changes)](i);
      h.Step(0.26);  // the caret blinks now and then
      if (i % 3 != 2) continue;
      auto shown = cached->Capture(h.app());
      auto fresh = MakeRenderer(output, width, height);
      ASSERT_TRUE(fresh);
      auto first = fresh->Capture(h.app());
      ASSERT_TRUE(shown && first);
      EXPECT_EQ(DifferentPixels(*shown, *first), 0u) << "after change " << i;
      h.app().SetRenderer(cached.get());
    }
    EXPECT_GT(cached->PartFramesDrawn(), 24u);
  }
}

// A typed line leaves none of its shorter selves behind: the renderer keeps about what a
// first draw of the whole line keeps, plus the painter's bounded store of pieces.
TEST(TextCache, ATypedLineKeepsOnlyTheTextureItShows) {
  Screen screen;
  screen.text->fontSize = 30;
  const std::string full =
      "아가씨, 오늘 밤에는 저택의 모든 시계가 열두 번을 울릴 겁니다. 놀라지 마세요. 변호사는 "
      "편지를 내밀며 천천히 말을 이었다. 고인께서는 이 편지를 꼭 아가씨께서 직접 읽으셔야 "
      "한다고 하셨습니다.";
  screen.text->text = full;
  auto fresh = SdlRenderer::Create({.offscreen = true});
  ASSERT_TRUE(fresh);
  ASSERT_TRUE(fresh->HasFont());
  screen.h.app().SetRenderer(fresh.get());
  screen.h.Step();
  const size_t once = fresh->TextBytes();
  ASSERT_GT(once, 100'000u);

  auto typing = SdlRenderer::Create({.offscreen = true});
  screen.h.app().SetRenderer(typing.get());
  for (size_t end : CharacterEnds(full)) {
    screen.text->text = full.substr(0, end);
    screen.h.Step();
  }
  EXPECT_LE(typing->TextBytes(), once + TextPainter::kPieceCacheBytes);
}

}  // namespace
}  // namespace engine
