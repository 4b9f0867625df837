// A live puppet in the object tree: where its drawing lands in the canvas, that game code
// overrides parameters after the animation, copies, and the look-at target it follows.
#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/puppet/ModelParser.h"
#include "engine/puppet/view/LivePuppet.h"
#include "engine/ui/RectTransform.h"
#include "tests/harness/Harness.h"

namespace {

// One 4 x 2 drawable at (100, 50) on a 200 x 100 canvas, moved 10 units right per unit of
// "ParamX"; its part is drawn at half opacity.
std::shared_ptr<engine::puppet::ModelData> TinyModel() {
  auto texture = engine::MakePicture(1, 1, {255, 255, 255, 255});
  return engine::puppet::ParseModel(R"({
    "format": 1, "name": "tiny", "size": [200, 100],
    "parameters": [{"id": "ParamX", "min": -1, "max": 1, "default": 0}],
    "parts": [{"id": "Main", "opacity": 0.5}],
    "drawables": [
      {"id": "square", "part": "Main", "texture": "t", "size": [4, 2], "position": [100, 50],
       "pivot": [0.5, 0.5], "order": 1,
       "curves": [{"parameter": "ParamX", "property": "x", "keys": [[-1, -10], [1, 10]]}]}]})",
                                    [texture](std::string_view) { return texture; })
      .value_or(nullptr);
}

// Game code that moves the square in LateUpdate, after the animation.
class PushRight : public engine::Behaviour {
 public:
  bool on = true;

 protected:
  void LateUpdate() override {
    if (on) object().GetComponent<engine::LivePuppet>()->model().SetParameter("ParamX", 1);
  }
};

class FixedTarget : public engine::LookTarget {
 public:
  engine::Vec2 at{0.5f, -0.25f};
  bool active = true;
  engine::Vec2 GetPosition() const override { return at; }
  bool IsActive() const override { return active; }
};

class LivePuppetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(model);
    object = h.app().CreateObject("Puppet");
    auto& rect = object->AddComponent<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.pivot = {0, 0};
    rect.anchoredPosition = {100, 200};
    rect.sizeDelta = {400, 400};
    live = &object->AddComponent<engine::LivePuppet>(model);
  }

  harness::Harness h;
  std::shared_ptr<engine::puppet::ModelData> model = TinyModel();
  engine::Object* object = nullptr;
  engine::LivePuppet* live = nullptr;
};

TEST_F(LivePuppetTest, DrawsFittedIntoItsRectangleStandingOnTheBottomEdge) {
  live->SetRenderOpacity(0.5f);
  live->color = {1, 0.5f, 1, 1};
  h.Step();
  auto quads = live->CanvasQuads();
  ASSERT_EQ(quads.size(), 1u);
  // scale 2 (the height limits), canvas 400 x 200 from (100, 400)
  const engine::Vec2 expected[4] = {{296, 498}, {304, 498}, {304, 502}, {296, 502}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(quads[0].corners[i].x, expected[i].x) << i;
    EXPECT_FLOAT_EQ(quads[0].corners[i].y, expected[i].y) << i;
  }
  EXPECT_FLOAT_EQ(quads[0].tint.g, 0.5f);
  EXPECT_FLOAT_EQ(quads[0].tint.a,
                  0.25f);  // the part at half opacity, times a render opacity of a half
  live->SetRenderOpacity(0);
  EXPECT_TRUE(live->CanvasQuads().empty());
}

TEST_F(LivePuppetTest, AnOverrideAfterTheAnimationHoldsForItsFrameOnly) {
  auto& push = object->AddComponent<PushRight>();
  h.Step();
  EXPECT_FLOAT_EQ(live->CanvasQuads()[0].corners[0].x, 316);  // 10 model units = 20 canvas
  push.on = false;
  h.Step();
  EXPECT_FLOAT_EQ(live->CanvasQuads()[0].corners[0].x, 296);  // the defaults came back
}

TEST_F(LivePuppetTest, CopiesAnimateOnTheirOwnAndFollowTheirTarget) {
  auto& target = object->AddComponent<FixedTarget>();
  engine::Object* copy = engine::Instantiate(*object, nullptr);
  auto* twin = copy->GetComponent<engine::LivePuppet>();
  ASSERT_NE(twin, live);
  EXPECT_EQ(&twin->model().Data(), &live->model().Data());
  copy->AddComponent<PushRight>();
  h.Step();
  EXPECT_FLOAT_EQ(twin->model().GetParameter("ParamX").value(), 1);
  EXPECT_FLOAT_EQ(live->model().GetParameter("ParamX").value(), 0);
  EXPECT_FLOAT_EQ(live->lookAt().TargetX(), 0.5f);
  EXPECT_FLOAT_EQ(live->lookAt().TargetY(), -0.25f);
  target.active = false;
  h.Step();
  EXPECT_FLOAT_EQ(live->lookAt().TargetX(), 0);
}

}  // namespace
