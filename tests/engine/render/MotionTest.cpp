// Motion on screen: a change of scene fades through plum, and a panel rises and fades in when
// it opens, while touches land where it stands.
#include <gtest/gtest.h>

#include "engine/render/SdlRenderer.h"
#include "engine/ui/Appear.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "tests/harness/Harness.h"

namespace engine {
namespace {

// Checks two animations by reading single pixels out of offscreen captures. The fixture hands its
// renderer to the harness's app; the tests build objects, advance frames through the harness and
// then capture, so the frame counts decide which moment of a fade is seen. Ranges on a colour
// channel mean "part way", exact values mean "settled". The panel test also asks the event system
// for a hit while the panel is still moving.
struct Pixel {
  int r, g, b;
};

Pixel At(const Picture& p, int x, int y) {
  const auto* px = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
  return {px[0], px[1], px[2]};
}

Object* Widget(Object* parent, const char* name, Rect r, Color color) {
  Object* o = parent->CreateChild(name);
  auto& rt = o->AddComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = {0, 0};
  rt.pivot = {0, 0};
  rt.anchoredPosition = {r.x, r.y};
  rt.sizeDelta = {r.width, r.height};
  o->AddComponent<Image>().color = color;
  return o;
}

void PlainScene(App& app, Color color) {
  Object* root = app.CreateObject("Screen");
  root->AddComponent<RectTransform>().Stretch();
  root->AddComponent<Image>().color = color;
}

class Motion : public testing::Test {
 protected:
  void SetUp() override {
    renderer = SdlRenderer::Create({.offscreen = true});
    ASSERT_TRUE(renderer);
    h.app().SetRenderer(renderer.get());
  }
  // (360, 640) is the centre of the 720 x 1280 canvas, where a plain scene shows one flat colour.
  // A failed capture gives -1 in each channel, which no byte can hold, so the equality checks fail
  // on it.
  Pixel Middle() {
    auto shot = renderer->Capture(h.app());
    return shot ? At(*shot, 360, 640) : Pixel{-1, -1, -1};
  }
  harness::Harness h;
  std::unique_ptr<SdlRenderer> renderer;
};

TEST_F(Motion, ASceneChangeFadesThroughPlum) {
  h.app().scenes().Register("Red", [](App& a) { PlainScene(a, Color::Rgb(220, 30, 30)); });
  h.app().scenes().Register("Blue", [](App& a) { PlainScene(a, Color::Rgb(30, 30, 220)); });
  h.app().scenes().Load("Red");
  h.Frames(2);
  Pixel first = Middle();
  EXPECT_EQ(first.r, 220) << "the first screen comes without a fade";
  EXPECT_FALSE(renderer->SceneFading());

  h.app().scenes().Load("Blue");
  h.Step();  // the old scene's last frame; the new one is built at its end
  h.Frames(4);
  EXPECT_TRUE(renderer->SceneFading());
  // The blue scene has 220 in its blue channel, so a value under 60 shows that it is not up yet.
  Pixel out = Middle();  // the red screen half way to plum
  EXPECT_GT(out.r, 70);
  EXPECT_LT(out.r, 200);
  EXPECT_LT(out.b, 60);
  h.Frames(8);
  Pixel in = Middle();  // the blue one coming up out of plum
  EXPECT_LT(in.r, 60);
  EXPECT_GT(in.b, 60);
  EXPECT_LT(in.b, 200);
  h.Frames(6);
  EXPECT_FALSE(renderer->SceneFading());
  Pixel settled = Middle();
  EXPECT_EQ(settled.r, 30);
  EXPECT_EQ(settled.b, 220);
}

TEST_F(Motion, APanelRisesAndFadesInWhileTouchesLandWhereItStands) {
  Object* root = h.app().CreateObject("Canvas");
  root->AddComponent<RectTransform>().Stretch();
  root->AddComponent<Image>().color = Color::White();
  Object* panel = Widget(root, "Panel", {160, 500, 400, 300}, Color::Rgb(30, 30, 30));
  panel->AddComponent<Appear>();
  // Hidden for one step, so that the SetActive(true) below is a real opening.
  panel->SetActive(false);
  h.Step();

  panel->SetActive(true);
  h.Frames(2);
  auto early = renderer->Capture(h.app());
  ASSERT_TRUE(early);
  // The panel covers rows 500 to 799. Row 505 is still light only if the panel is off its place or
  // nearly clear; row 700 blends its 30 over the white 255.
  Pixel top = At(*early, 360, 505), inside = At(*early, 360, 700);
  EXPECT_GT(top.r, 200) << "its top edge is still below its place";
  EXPECT_GT(inside.r, 40) << "not yet opaque";
  EXPECT_LT(inside.r, 230);
  EXPECT_EQ(EventSystem::Raycast(h.app(), 360, 505), panel) << "a touch finds it in its place";

  h.Frames(12);
  auto settled = renderer->Capture(h.app());
  ASSERT_TRUE(settled);
  EXPECT_EQ(At(*settled, 360, 501).r, 30);
  EXPECT_EQ(At(*settled, 360, 700).r, 30);
  // Row 801 lies just under the panel's last row, so the white ground must show.
  EXPECT_EQ(At(*settled, 360, 801).r, 255);
}

}  // namespace
}  // namespace engine
