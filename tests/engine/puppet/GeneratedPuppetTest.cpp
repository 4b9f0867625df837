// The sample character as the game gets it: drawn by the generator, packed into bundles, loaded
// through LoadPuppet and LoadMotion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/puppet/Puppet.h"
#include "engine/puppet/PuppetBundle.h"
#include "tests/engine/puppet/TestPuppets.h"

namespace {

using engine::puppet::Loop;
using engine::puppet::Priority;
using engine::puppet::Puppet;

// Loads the character anew for each test. The tests build their own Puppet objects on the shared
// data_, so playback state such as blinking and motions is not carried from one test to the next.
class GeneratedPuppet : public testing::Test {
 protected:
  void SetUp() override {
    bundles_ = puppet_test::PackedCharacterA();
    // A fatal failure here keeps the test body from running, so the tests can use bundles_ and
    // data_ without checking them again.
    ASSERT_NE(bundles_.model, nullptr);
    ASSERT_NE(bundles_.motions, nullptr);
    auto loaded = engine::puppet::LoadPuppet(*bundles_.model, "a");
    ASSERT_TRUE(loaded) << loaded.error();
    data_ = *loaded;
  }

  // Ids of the drawables drawn now.
  static std::set<std::string> Drawn(const Puppet& puppet) {
    std::set<std::string> ids;
    for (const auto& item : puppet.model.Evaluate()) ids.emplace(item.drawable);
    return ids;
  }

  // Takes the midpoint of corners 0 and 2 as the centre: corners at (10, 20) and (30, 60) give
  // (20, 40). Only drawables drawn now have an entry, so one that is hidden is absent from the
  // map.
  static std::map<std::string, engine::Vec2> Centres(const Puppet& puppet) {
    std::map<std::string, engine::Vec2> out;
    for (const auto& item : puppet.model.Evaluate())
      out[std::string(item.drawable)] = {(item.corners[0].x + item.corners[2].x) / 2,
                                         (item.corners[0].y + item.corners[2].y) / 2};
    return out;
  }

  puppet_test::GeneratedCharacter bundles_;
  std::shared_ptr<engine::puppet::ModelData> data_;
};

TEST_F(GeneratedPuppet, LoadsWithCostumeParametersTexturesAndClips) {
  // "A_2_P" must be found as well as "A_2_p", since costume parameters are also addressed with the
  // upper-case letter.
  for (const char* id : {"A_1_p", "A_2_p", "A_3_p", "A_4_p", "A_1_h", "A_2_h", "A_3_h", "A_1_f",
                         "A_2_f", "A_3_f", "A_2_P", "ParamAngleX", "ParamAngleY", "ParamBodyAngleX",
                         "ParamEyeBallX", "ParamEyeLOpen", "ParamEyeROpen"})
    EXPECT_TRUE(data_->FindParameter(id)) << id;
  EXPECT_FALSE(data_->FindParameter("A_5_p"));

  Puppet puppet(data_);
  // A step of zero brings the puppet to its first frame without letting time pass.
  puppet.Update(0);
  auto items = puppet.model.Evaluate();
  ASSERT_GT(items.size(), 15u);
  for (const auto& item : items) {
    ASSERT_NE(item.picture, nullptr) << item.drawable;
    EXPECT_GT(item.picture->width, 0);
    // Only the horizontal extent is compared with the model's width.
    for (const auto& corner : item.corners) {
      EXPECT_GE(corner.x, 0) << item.drawable;
      EXPECT_LE(corner.x, data_->width) << item.drawable;
    }
  }
  // Drawn back to front: hair behind everything, the fringe over the face.
  EXPECT_EQ(items.front().drawable, "hair_back");
  auto at = [&](std::string_view id) {
    return std::find_if(items.begin(), items.end(), [&](auto& i) { return i.drawable == id; });
  };
  // The items come in drawing order, so an earlier position means lying underneath.
  EXPECT_LT(at("face"), at("hair_front"));

  for (const char* name : {"1", "2", "3", "4", "5", "6"}) {
    auto clip = engine::puppet::LoadMotion(*bundles_.motions, name);
    ASSERT_TRUE(clip) << name << ": " << clip.error();
    EXPECT_EQ((*clip)->name, name);
    // Clip "1" is the only one stored as looping.
    EXPECT_EQ((*clip)->loop, std::string(name) == "1") << name;
  }
  auto missing = engine::puppet::LoadMotion(*bundles_.motions, "7");
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.error().find("no asset"), std::string::npos);
  // The motions bundle does hold an asset "1", so the lookup succeeds and the refusal has to come
  // from its kind.
  auto wrongKind = engine::puppet::LoadPuppet(*bundles_.motions, "1");
  EXPECT_FALSE(wrongKind);
  EXPECT_NE(wrongKind.error().find("not a puppet"), std::string::npos);
}

// One frame's costume: the parameters set to 1, then drawables that must appear and drawables that
// must not.
struct CostumeCase {
  std::vector<const char*> on;
  std::vector<const char*> shown;
  std::vector<const char*> hidden;
};

TEST_F(GeneratedPuppet, CostumeParametersSwitchWhatIsDrawn) {
  // With several outfit parameters on, the higher outfit replaces the first one: A_1_p with A_4_p
  // draws only outfit_4. With none on, outfit_1 is still drawn, so the character is not left
  // undressed.
  const std::vector<CostumeCase> cases = {
      {{},
       {"outfit_1", "hair_front", "face"},
       {"outfit_2", "outfit_3", "outfit_4", "hair_item_1", "hair_item_2", "hair_item_3",
        "face_item_1", "face_item_2", "face_item_3"}},
      {{"A_1_p"}, {"outfit_1"}, {"outfit_2", "outfit_3", "outfit_4"}},
      {{"A_1_p", "A_2_p"}, {"outfit_2"}, {"outfit_1", "outfit_3", "outfit_4"}},
      {{"A_1_p", "A_4_p"}, {"outfit_4"}, {"outfit_1", "outfit_2", "outfit_3"}},
      {{"A_1_P", "A_3_P"}, {"outfit_3"}, {"outfit_1", "outfit_2", "outfit_4"}},
      {{"A_3_h"}, {"hair_item_3", "outfit_1"}, {"hair_item_1", "hair_item_2"}},
      {{"A_2_f", "A_1_h"}, {"face_item_2", "hair_item_1"}, {"face_item_1", "face_item_3"}},
  };
  Puppet puppet(data_);
  for (const auto& c : cases) {
    // Update() puts the costume parameters back to their defaults, so a case does not inherit the
    // one before it. For the same reason the parameters have to be set after the update and before
    // the drawing, in each frame.
    puppet.Update(1.0f / 60);
    for (const char* id : c.on) ASSERT_TRUE(puppet.model.SetParameter(id, 1)) << id;
    auto drawn = Drawn(puppet);
    // The label names just the last parameter that was switched on.
    std::string label = c.on.empty() ? "nothing on" : c.on.back();
    for (const char* id : c.shown) EXPECT_TRUE(drawn.contains(id)) << label << " shows " << id;
    for (const char* id : c.hidden) EXPECT_FALSE(drawn.contains(id)) << label << " hides " << id;
  }
  // Nobody sets them in the next frame: the own outfit and no items again.
  puppet.Update(1.0f / 60);
  auto drawn = Drawn(puppet);
  EXPECT_TRUE(drawn.contains("outfit_1"));
  EXPECT_FALSE(drawn.contains("face_item_2"));
}

TEST_F(GeneratedPuppet, EyesBlinkShutAndOpenAgainOverTime) {
  Puppet puppet(data_);
  int closings = 0, openings = 0;
  bool shut = false;
  // 720 frames of 1/60 s make 12 seconds. Only changes between open and shut are counted, so an
  // eye that stays shut over several frames counts as one closing.
  for (int frame = 0; frame < 60 * 12; ++frame) {
    puppet.Update(1.0f / 60);
    auto drawn = Drawn(puppet);
    // Shut means that the closed lid is drawn and the iris is not; a frame that shows both does
    // not count.
    bool nowShut = drawn.contains("eye_closed_l") && !drawn.contains("iris_l");
    if (nowShut && !shut) ++closings;
    if (!nowShut && shut) ++openings;
    shut = nowShut;
  }
  EXPECT_GE(closings, 2);
  EXPECT_GE(openings, 2);

  // The same steps blink at the same moments.
  Puppet again(data_), other(data_);
  for (int frame = 0; frame < 60 * 6; ++frame) {
    again.Update(1.0f / 60);
    other.Update(1.0f / 60);
    // Exact equality is intended: both puppets get identical steps, so blinking must depend
    // neither on the clock nor on random state that the two share.
    ASSERT_EQ(*again.model.GetParameter("ParamEyeLOpen"),
              *other.model.GetParameter("ParamEyeLOpen"));
  }
}

TEST_F(GeneratedPuppet, LooksTowardTheTargetAndBackToTheFront) {
  Puppet puppet(data_);
  // A blink could hide the iris in the very frame that is measured, and its centre would then be
  // missing from the map.
  puppet.blink.enabled = false;
  puppet.Update(0);
  auto front = Centres(puppet);

  puppet.lookAt.SetTarget(1, 0.5f);
  // 90 frames give the head 1.5 seconds to turn, and the checks below ask for lower bounds instead
  // of exact end values.
  for (int i = 0; i < 90; ++i) puppet.Update(1.0f / 60);
  EXPECT_GT(*puppet.model.GetParameter("ParamAngleX"), 25);
  EXPECT_GT(*puppet.model.GetParameter("ParamAngleY"), 10);
  EXPECT_GT(*puppet.model.GetParameter("ParamEyeBallX"), 0.8f);
  auto turned = Centres(puppet);
  EXPECT_GT(turned["iris_l"].x, front["iris_l"].x + 15);  // the eyes look right
  // y grows downwards, so a smaller value is higher up.
  EXPECT_LT(turned["nose"].y, front["nose"].y);           // and up

  puppet.lookAt.ResetTarget();
  // The way back gets 2.5 seconds, and what is left of the turn must be within the tolerance of
  // 0.5.
  for (int i = 0; i < 150; ++i) puppet.Update(1.0f / 60);
  EXPECT_NEAR(*puppet.model.GetParameter("ParamAngleX"), 0, 0.5f);
  EXPECT_NEAR(Centres(puppet)["iris_l"].x, front["iris_l"].x, 0.5f);
}

TEST_F(GeneratedPuppet, MotionsChangeTheFace) {
  Puppet puppet(data_);
  // An error becomes a null pointer, which the next line catches.
  auto laugh = engine::puppet::LoadMotion(*bundles_.motions, "4").value_or(nullptr);
  ASSERT_NE(laugh, nullptr);
  puppet.blink.enabled = false;
  ASSERT_TRUE(puppet.motions.Play(laugh, 0, Priority::Normal, Loop::No));
  // After one second the clip is still playing and its smiling eyes stand in place of the open
  // ones.
  for (int i = 0; i < 60; ++i) puppet.Update(1.0f / 60);
  auto drawn = Drawn(puppet);
  EXPECT_TRUE(drawn.contains("eye_smile_l"));
  EXPECT_FALSE(drawn.contains("iris_l"));
  // Two more seconds bring the total to three, by which time the clip, played once, must have
  // ended.
  for (int i = 0; i < 120; ++i) puppet.Update(1.0f / 60);
  EXPECT_TRUE(puppet.motions.IsFinished(0));
  // The face returns to normal with no call to reset it.
  drawn = Drawn(puppet);
  EXPECT_TRUE(drawn.contains("iris_l"));
  EXPECT_FALSE(drawn.contains("eye_smile_l"));
}

}  // namespace
