/*
 * Checks how motion clips, a look-at target and direct parameter writes combine into a puppet's
 * parameters, and how these end up as drawn quads. Clips are written as JSON text and go through
 * the motion parser, while each test builds its own puppet from TinyModel. A test starts a clip on
 * a layer with motions.Play, moves time with Puppet::Update, then reads the parameter or the quads
 * from Evaluate. A value set after an Update holds until the next one, so the order of these calls
 * matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/puppet/MotionParser.h"
#include "engine/puppet/Puppet.h"
#include "tests/engine/puppet/TestPuppets.h"

namespace {

using engine::puppet::Loop;
using engine::puppet::MotionClip;
using engine::puppet::Priority;
using engine::puppet::Puppet;

// A clip holding ParamX at `value` for `duration` seconds.
std::shared_ptr<MotionClip> Hold(float value, float duration = 1, bool loop = false,
                                 float fadeIn = 0) {
  // The curve has a single key at time 0, so the parameter stays at value for the whole clip.
  // std::to_string writes six decimals, which is exact for the values used here, such as 0.250000.
  std::string json =
      "{\"format\":1,\"duration\":" + std::to_string(duration) +
      ",\"loop\":" + (loop ? "true" : "false") + ",\"fadeIn\":" + std::to_string(fadeIn) +
      ",\"curves\":[{\"parameter\":\"ParamX\",\"keys\":[[0," + std::to_string(value) + "]]}]}";
  auto clip = engine::puppet::ParseMotion(json);
  // A clip that does not parse fails the test with its text and the parser's error, but the
  // function goes on and returns null.
  EXPECT_TRUE(clip) << json << ": " << clip.error();
  return std::move(clip).value_or(nullptr);
}

// Where the tiny model's square is drawn, as the middle of its quad.
float SquareX(const Puppet& puppet) {
  auto items = puppet.model.Evaluate();
  // With nothing drawn the result is NaN, which equals no number, so a comparison in the caller
  // fails instead of reading an empty list.
  if (items.empty()) return NAN;
  // Corners 0 and 2 lie diagonally opposite, so their mean is the middle: (98 + 102) / 2 = 100 at
  // rest.
  return (items[0].corners[0].x + items[0].corners[2].x) / 2;
}

struct PriorityCase {
  const char* name;
  Priority playing;
  Loop loops;
  float elapsed;          // seconds the first clip (1 s long) has played
  Priority whileWaiting;  // the layer's priority just before the request
  Priority requested;
  // When false, the first clip must keep both the layer and its priority.
  bool accepted;
};

class PriorityTable : public testing::TestWithParam<PriorityCase> {};

TEST_P(PriorityTable, RequestIsAcceptedOrRefused) {
  const PriorityCase& c = GetParam();
  Puppet puppet(puppet_test::TinyModel());
  // Both clips are parsed with loop false and no fade. The Loop argument of Play therefore decides
  // whether they repeat, and the winner's value shows in full after one update.
  auto first = Hold(0.25f), second = Hold(0.75f);
  ASSERT_TRUE(puppet.motions.Play(first, 0, c.playing, c.loops));
  puppet.Update(c.elapsed);
  EXPECT_EQ(puppet.motions.CurrentPriority(0), c.whileWaiting);
  // A layer counts as finished exactly when its priority has fallen back to None.
  EXPECT_EQ(puppet.motions.IsFinished(0), c.whileWaiting == Priority::None);

  // The second clip loops, so it cannot run out before the checks below.
  EXPECT_EQ(puppet.motions.Play(second, 0, c.requested, Loop::Yes), c.accepted);
  puppet.Update(0.1f);
  Priority expected = c.accepted ? c.requested : c.whileWaiting;
  EXPECT_EQ(puppet.motions.CurrentPriority(0), expected);
  // What the model shows: the clip that won the layer.
  EXPECT_FLOAT_EQ(*puppet.model.GetParameter("ParamX"), c.accepted ? 0.75f : 0.25f);
}

// An equal or higher priority takes the layer and a lower one is refused, as long as the first
// clip still runs. A 1 s Force clip that loops still blocks Idle after 3.5 s, but without looping
// it has ended at 1.5 s and even Idle gets in.
INSTANTIATE_TEST_SUITE_P(
    Motions, PriorityTable,
    testing::Values(PriorityCase{"IdleThenNormalReplaces", Priority::Idle, Loop::Yes, 0.5f,
                                 Priority::Idle, Priority::Normal, true},
                    PriorityCase{"NormalRefusedWhileForcePlays", Priority::Force, Loop::Yes, 0.5f,
                                 Priority::Force, Priority::Normal, false},
                    PriorityCase{"IdleRefusedWhileNormalPlays", Priority::Normal, Loop::Yes, 0.5f,
                                 Priority::Normal, Priority::Idle, false},
                    PriorityCase{"EqualPriorityReplaces", Priority::Normal, Loop::Yes, 0.5f,
                                 Priority::Normal, Priority::Normal, true},
                    PriorityCase{"ForceReplacesForce", Priority::Force, Loop::No, 0.5f,
                                 Priority::Force, Priority::Force, true},
                    PriorityCase{"LoopingClipKeepsItsPriority", Priority::Force, Loop::Yes, 3.5f,
                                 Priority::Force, Priority::Idle, false},
                    PriorityCase{"FinishedClipFallsBackToNone", Priority::Force, Loop::No, 1.5f,
                                 Priority::None, Priority::Idle, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Each call has one bad argument among good ones: no clip, priority None, a layer below 0 or one
// past the last, and a speed that is NaN or negative. None of them may leave a clip on layer 0.
TEST(MotionController, NothingPlayableIsRefused) {
  Puppet puppet(puppet_test::TinyModel());
  auto clip = Hold(0.5f);
  EXPECT_FALSE(puppet.motions.Play(nullptr, 0, Priority::Force, Loop::Yes));
  EXPECT_FALSE(puppet.motions.Play(clip, 0, Priority::None, Loop::Yes));
  EXPECT_FALSE(puppet.motions.Play(clip, -1, Priority::Force, Loop::Yes));
  EXPECT_FALSE(puppet.motions.Play(clip, engine::puppet::MotionController::kMaxLayers,
                                   Priority::Force, Loop::Yes));
  EXPECT_FALSE(puppet.motions.Play(clip, 0, Priority::Force, Loop::Yes, NAN));
  EXPECT_FALSE(puppet.motions.Play(clip, 0, Priority::Force, Loop::Yes, -1));
  EXPECT_TRUE(puppet.motions.IsFinished(0));
}

// At speed 2, 0.6 s of updates is 1.2 s of clip time, past the 1 s length. At speed 0.5, 1.5 s is
// only 0.75 s, which also shows that CurrentTime counts in clip seconds.
TEST(MotionController, SpeedScalesTheClipsTime) {
  Puppet fast(puppet_test::TinyModel()), slow(puppet_test::TinyModel());
  fast.motions.Play(Hold(0.5f), 0, Priority::Normal, Loop::No, 2);
  slow.motions.Play(Hold(0.5f), 0, Priority::Normal, Loop::No, 0.5f);
  fast.Update(0.6f);
  slow.Update(1.5f);
  EXPECT_TRUE(fast.motions.IsFinished(0));
  EXPECT_FALSE(slow.motions.IsFinished(0));
  EXPECT_FLOAT_EQ(slow.motions.CurrentTime(0), 0.75f);
}

TEST(MotionController, FadeInBlendsFromWhatWasThere) {
  Puppet puppet(puppet_test::TinyModel());
  puppet.motions.Play(Hold(1, 2, true, 1), 0, Priority::Normal);
  puppet.Update(0.5f);
  float halfway = *puppet.model.GetParameter("ParamX");
  // Half a second into a 1 s fade from 0 to 1 the value must be clearly between both ends. The
  // wide bounds leave the shape of the fade open.
  EXPECT_GT(halfway, 0.1f);
  EXPECT_LT(halfway, 0.9f);
  puppet.Update(0.6f);
  EXPECT_FLOAT_EQ(*puppet.model.GetParameter("ParamX"), 1);
}

TEST(Model, OverrideAfterAnimationWinsForThatFrame) {
  Puppet puppet(puppet_test::TinyModel());
  puppet.motions.Play(Hold(1, 1, true), 0, Priority::Idle);
  puppet.Update(0.1f);
  EXPECT_FLOAT_EQ(SquareX(puppet), 110);  // the motion moves the square right

  // The x curve maps ParamX -1..1 to -10..10 around 100, so -1 puts the square at 90. Evaluate
  // sees the new value without another Update.
  EXPECT_TRUE(puppet.model.SetParameter("ParamX", -1));
  EXPECT_FLOAT_EQ(*puppet.model.GetParameter("ParamX"), -1);
  EXPECT_FLOAT_EQ(SquareX(puppet), 90);

  puppet.Update(0.1f);  // next frame: the motion again, unless overridden again
  EXPECT_FLOAT_EQ(SquareX(puppet), 110);
  // The third argument is a weight: 1 + (-1 - 1) * 0.5 = 0, so the square is back at its rest
  // position of 100.
  puppet.model.SetParameter("ParamX", -1, 0.5f);  // half way from the motion's value
  EXPECT_FLOAT_EQ(SquareX(puppet), 100);
}

TEST(Model, SettingIsClampedAndUnknownIdsAreRefused) {
  Puppet puppet(puppet_test::TinyModel());
  EXPECT_TRUE(puppet.model.SetParameter("ParamX", 7));
  EXPECT_FLOAT_EQ(*puppet.model.GetParameter("ParamX"), 1);
  // NaN is refused rather than clamped, and the earlier value stays.
  EXPECT_FALSE(puppet.model.SetParameter("ParamX", NAN));
  EXPECT_FLOAT_EQ(*puppet.model.GetParameter("ParamX"), 1);
  EXPECT_FALSE(puppet.model.SetParameter("paramx", 0));  // ids are exact
  EXPECT_FALSE(puppet.model.HasParameter("Nope"));
  EXPECT_EQ(puppet.model.GetParameter("Nope"), std::nullopt);
}

TEST(Model, OpacityIsPartTimesRenderTimesDrawable) {
  Puppet puppet(puppet_test::TinyModel());
  puppet.Update(0);
  puppet.model.renderOpacity = 0.5f;
  auto items = puppet.model.Evaluate();
  ASSERT_EQ(items.size(), 1u);
  // The part's 0.5 times the render opacity of 0.5; the drawable sets no opacity of its own and
  // counts as 1.
  EXPECT_FLOAT_EQ(items[0].opacity, 0.25f);
  EXPECT_EQ(items[0].drawable, "square");
  EXPECT_EQ(items[0].part, "Main");
  // Corners: top-left, top-right, bottom-right, bottom-left of the 4 x 2 square.
  EXPECT_FLOAT_EQ(items[0].corners[0].x, 98);
  EXPECT_FLOAT_EQ(items[0].corners[0].y, 49);
  EXPECT_FLOAT_EQ(items[0].corners[2].x, 102);
  EXPECT_FLOAT_EQ(items[0].corners[2].y, 51);

  puppet.model.SetParameter("HIDE", 1);  // an alias of "Hide"
  // Hide at 1 is above the 0.49 that the part's visibleWhen allows, so the part's opacity reads 0
  // and its drawable is left out of the list.
  EXPECT_EQ(*puppet.model.GetPartOpacity("Main"), 0);
  EXPECT_TRUE(puppet.model.Evaluate().empty());
  puppet.model.renderOpacity = 0;
  // This makes the part visible again, so the empty list below comes from the render opacity
  // alone.
  puppet.model.SetParameter("Hide", 0);
  EXPECT_TRUE(puppet.model.Evaluate().empty());
}

TEST(LookAt, FollowsTheTargetSmoothlyAndReturnsToTheCentre) {
  Puppet puppet(puppet_test::TinyModel());
  puppet.lookAt = engine::puppet::LookAt({{"ParamX", 1, 0, 0}});
  puppet.lookAt.SetTarget(1, 0);
  puppet.Update(0.05f);
  float early = *puppet.model.GetParameter("ParamX");
  EXPECT_GT(early, 0);
  EXPECT_LT(early, 0.5f);  // turning, not jumping
  // One more second in steps of a frame brings the value close to the target; the way back gets
  // two seconds.
  for (int i = 0; i < 60; ++i) puppet.Update(1.0f / 60);
  EXPECT_GT(*puppet.model.GetParameter("ParamX"), 0.95f);

  puppet.lookAt.ResetTarget();
  for (int i = 0; i < 120; ++i) puppet.Update(1.0f / 60);
  EXPECT_NEAR(*puppet.model.GetParameter("ParamX"), 0, 0.01f);
}

}  // namespace
