/*
 * Drives the UI widgets with simulated taps, typing and pointer events, then checks what their
 * listeners heard, where layout put them and how they look. Each test gets its own harness and a
 * stretched root named Screen, hangs widgets under it, and reaches them by path or by canvas
 * coordinates. The expected numbers come from a canvas 720 wide and 1280 high, with y growing
 * downwards. Queued input and layout changes are followed by a step before the result is read.
 */
#include <gtest/gtest.h>

#include "engine/media/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/harness/Harness.h"

namespace engine {
namespace {

// The anchor is a fraction of the parent: {0.5, 0.25} on the whole screen is the point (360, 320).
// The object draws nothing until the test adds a graphic.
Object* Widget(App& app, Object* parent, const std::string& name, Vec2 anchor, Vec2 pos,
               Vec2 size) {
  Object* o = app.CreateObject(name, parent);
  o->AddComponent<RectTransform>().Place(anchor, pos, size);
  return o;
}

// The members are initialized in the order they are declared: app refers into h, and the lambda
// for screen uses app, so the order must stay.
class WidgetTest : public ::testing::Test {
 protected:
  harness::Harness h;
  App& app = h.app();
  Object* screen = [&] {
    Object* s = app.CreateObject("Screen");
    s->AddComponent<RectTransform>().Stretch();
    return s;
  }();
};

TEST_F(WidgetTest, TapClicksTheTopmostButtonAndPopupsBlockWhatLiesBelow) {
  Object* start = Widget(app, screen, "Start", {0.5f, 0.5f}, {0, 0}, {200, 80});
  start->AddComponent<Image>();
  int starts = 0;
  start->AddComponent<Button>().onClick.AddListener([&] { ++starts; });
  // The centre is (360, 640), so a 200 by 80 button starts at 360 - 100 and 640 - 40.
  EXPECT_EQ(WorldRectOf(*start).x, 260);
  EXPECT_EQ(WorldRectOf(*start).y, 600);

  h.Tap("Screen/Start");
  EXPECT_EQ(starts, 1);

  // A popup layer on a higher canvas covers the screen and takes the touch.
  Object* layer = app.CreateObject("Popups");
  layer->AddComponent<Canvas>().sortingOrder = 10;
  layer->AddComponent<RectTransform>().Stretch();
  Object* blocker = app.CreateObject("Dim", layer);
  blocker->AddComponent<RectTransform>().Stretch();
  blocker->AddComponent<Image>().color = Color::Rgb(0, 0, 0, 0.5f);
  // The tap still aims at the button's place, but the dimming image, which has no button of its
  // own, is enough to stop it.
  h.Tap("Screen/Start");
  EXPECT_EQ(starts, 1);

  // With the popup layer out of the way, the disabled button itself is the only thing left that
  // can refuse the tap.
  layer->SetActive(false);
  start->GetComponent<Button>()->interactable = false;
  h.Tap("Screen/Start");
  EXPECT_FALSE(h.Click("Screen/Start"));
  EXPECT_EQ(starts, 1);
}

TEST_F(WidgetTest, ToggleFiresOnClickAndFromCodeAndGroupsKeepOneOn) {
  Object* a = Widget(app, screen, "A", {0.3f, 0.5f}, {0, 0}, {80, 80});
  Object* b = Widget(app, screen, "B", {0.7f, 0.5f}, {0, 0}, {80, 80});
  auto& group = screen->AddComponent<ToggleGroup>();
  std::vector<std::string> heard;
  for (Object* o : {a, b}) {
    o->AddComponent<Image>();
    auto& t = o->AddComponent<Toggle>();
    t.group = &group;
    t.onValueChanged.AddListener(
        [&heard, o](bool on) { heard.push_back(o->name() + (on ? "+" : "-")); });
  }
  a->GetComponent<Toggle>()->SetIsOn(true);
  h.Tap("Screen/B");
  h.Tap("Screen/B");  // a group without switch-off keeps the last one on
  // Setting A from code is heard like a click. The tap on B turns A off before B reports on, and
  // the second tap on B adds nothing.
  EXPECT_EQ(heard, (std::vector<std::string>{"A+", "A-", "B+"}));
  EXPECT_TRUE(b->GetComponent<Toggle>()->isOn());
}

TEST_F(WidgetTest, SliderFollowsThePointerAndInputFieldTakesTypedText) {
  Object* s = Widget(app, screen, "Volume", {0.5f, 0.25f}, {0, 0}, {400, 40});
  auto& slider = s->AddComponent<Slider>();
  float heard = -1;
  slider.onValueChanged.AddListener([&](float v) { heard = v; });
  // The slider spans x 160 to 560, so a tap 300 units from its left edge gives 300 / 400 = 0.75.
  h.TapAt(160 + 300, 320);
  EXPECT_FLOAT_EQ(slider.value(), 0.75f);
  EXPECT_FLOAT_EQ(heard, 0.75f);

  Object* f = Widget(app, screen, "Name", {0.5f, 0.75f}, {0, 0}, {400, 60});
  auto& field = f->AddComponent<InputField>();
  field.characterLimit = 4;
  std::string ended;
  field.onEndEdit.AddListener([&](const std::string& t) { ended = t; });
  h.Type("ignored");  // not focused yet
  h.Tap("Screen/Name");
  // The limit counts characters, not bytes: four of these five are kept, and the Backspace then
  // leaves three.
  h.Type("아가씨님!");
  h.PressKey(InputKey::Backspace);
  h.PressKey(InputKey::Submit);
  EXPECT_EQ(field.text(), "아가씨");
  EXPECT_EQ(ended, "아가씨");
  EXPECT_FALSE(field.focused());
}

TEST_F(WidgetTest, ScrollListLaysOutRowsClipsAndScrolls) {
  Object* list = Widget(app, screen, "List", {0.5f, 0.5f}, {0, 0}, {400, 300});
  list->AddComponent<Image>();
  auto& scroll = list->AddComponent<ScrollRect>();
  Object* content = app.CreateObject("Content", list);
  auto& crt = content->AddComponent<RectTransform>();
  // Anchored across the top edge with no extra width, the content is as wide as the list, and the
  // pivot at its top makes it grow downwards as the layout sets its height.
  crt.anchorMin = {0, 0};
  crt.anchorMax = {1, 0};
  crt.pivot = {0.5f, 0};
  crt.sizeDelta = {0, 0};
  content->AddComponent<LayoutGroup>().spacing = 10;
  scroll.content = content;
  std::vector<int> clicked;
  for (int i = 0; i < 5; ++i) {
    Object* row = Widget(app, content, "Row" + std::to_string(i), {0, 0}, {0, 0}, {0, 100});
    row->AddComponent<Image>();
    row->AddComponent<Button>().onClick.AddListener([&clicked, i] { clicked.push_back(i); });
  }
  h.Step();
  // Five rows of 100 and four gaps of 10 make 540. The list's top is at 640 - 150 = 490, and row 2
  // starts two steps of 110 below it.
  EXPECT_FLOAT_EQ(crt.sizeDelta.y, 540);
  EXPECT_FLOAT_EQ(WorldRectOf(*content->Child(2)).y, 490 + 220);

  // Row 3 lies below the list's bottom edge: clipped, so a tap there misses it.
  h.TapAt(360, 490 + 330 + 20);
  EXPECT_TRUE(clicked.empty());

  scroll.SetNormalizedPosition(1);
  // The content is 540 high in a view of 300, so the end of the scroll moves it up by 240, which
  // brings row 4 to y 690 to 790, just inside the list.
  EXPECT_FLOAT_EQ(WorldRectOf(*content).y, 490 - 240);
  h.Tap("Screen/List/Content/Row4");
  EXPECT_EQ(clicked, (std::vector<int>{4}));
}

// A button shows its state on its face and label: under the pointer, pressed, chosen, and
// disabled (which wins over everything else, and is never drawn as chosen).
TEST_F(WidgetTest, ButtonShowsHoverPressedSelectedAndDisabledLooks) {
  Object* o = Widget(app, screen, "Buy", {0.5f, 0.5f}, {0, 0}, {200, 80});
  auto& face = o->AddComponent<Image>();
  auto& label = Widget(app, o, "Text", {0.5f, 0.5f}, {0, 0}, {180, 60})->AddComponent<Text>();
  auto& button = o->AddComponent<Button>();
  button.targetGraphic = &face;
  button.labelGraphic = &label;
  button.tints.highlighted = Color::Rgb(250, 230, 240);
  button.tints.pressed = Color::Rgb(140, 70, 100);
  button.tints.disabled = Color::Rgb(140, 130, 140, 0.45f);
  button.labelDisabledTint = Color{1, 1, 1, 0.6f};
  // An empty sprite will do, since only the pointer is compared.
  button.selectedSprite = std::make_shared<Sprite>();
  auto move = [&](float x, float y) {
    app.QueueInput({InputEvent::Kind::PointerMove, {x, y}});
    h.Step();
  };

  h.Step();
  EXPECT_EQ(face.stateTint, Color::White());
  move(360, 640);
  EXPECT_EQ(face.stateTint, button.tints.highlighted);
  app.QueueInput({InputEvent::Kind::PointerPress, {360, 640}});
  h.Step();
  EXPECT_EQ(face.stateTint, button.tints.pressed);
  // The pointer is still over the button after the release, so the look goes back to highlighted,
  // not to plain.
  app.QueueInput({InputEvent::Kind::PointerRelease, {360, 640}});
  h.Step();
  EXPECT_EQ(face.stateTint, button.tints.highlighted);
  move(20, 20);
  EXPECT_EQ(face.stateTint, Color::White());
  EXPECT_EQ(face.overrideSprite, nullptr);

  button.selected = true;
  h.Step();
  EXPECT_EQ(face.overrideSprite, button.selectedSprite);
  EXPECT_EQ(label.stateTint, Color::White());

  // The button stays selected here, so the missing override sprite below shows that disabled wins
  // over chosen.
  button.interactable = false;
  move(360, 640);  // no hover on a button that cannot be pressed
  EXPECT_EQ(face.stateTint, button.tints.disabled);
  EXPECT_EQ(face.overrideSprite, nullptr);
  EXPECT_EQ(label.stateTint, button.labelDisabledTint);
  // Checks that the tint reaches the colour the label is drawn with, beyond the stored field.
  EXPECT_LT(label.DrawnColor().a, 1);
}

}  // namespace
}  // namespace engine
