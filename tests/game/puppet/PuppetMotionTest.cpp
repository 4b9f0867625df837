// Motions of the placed models and of the built-in "W", the finger as look-at target, the
// render opacity holder, and models that cannot be read.
#include <string>

#include <gtest/gtest.h>

#include "engine/bundle/BundleWriter.h"
#include "engine/core/App.h"
#include "engine/puppet/view/LivePuppet.h"
#include "engine/ui/RectTransform.h"
#include "game/ResetProcessState.h"
#include "game/assets/Puppet_Down.h"
#include "game/puppet/BuiltInResources.h"
#include "game/puppet/CharacterPuppet.h"
#include "game/puppet/MasterMotionPlayer.h"
#include "game/puppet/MasterSetting.h"
#include "game/puppet/PuppetLookTarget.h"
#include "game/puppet/RenderLastUpdate.h"
#include "game/puppet/W_MotionPlayer.h"
#include "tests/game/puppet/PuppetTestSupport.h"
#include "tests/harness/Harness.h"

namespace {

using engine::puppet::Priority;

// Places puppets on a bare stage without the rest of the game and checks which motion plays, where
// the model looks, whether it is drawn and what happens to unreadable data. SetUp gives the stage
// a Puppet_Down, which holds the motion bundles by character, so a test that wants a different
// bundle must change it before PlaceA. Requests to a player take effect when the harness steps a
// frame, so tests step before they read the clip and priority from the LivePuppet.
class PuppetMotion : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before any object is made, because Puppet_Down is reached through a static pointer
    // that would otherwise carry over from an earlier test.
    game::ResetProcessState();
    model = puppettest::ContentBundle("asset/assets/puppet_new/a");
    ASSERT_TRUE(model);
    root = h.app().CreateObject("Stage");
    root->AddComponent<engine::RectTransform>().Stretch();
    auto& down = root->AddComponent<game::Puppet_Down>();
    down.motionBundles[0] = puppettest::MotionsOfA();
  }

  engine::Object* PlaceA() {
    return game::CreateCharacterPuppet(h.app(), root, "A", *model, "a", game::PuppetType::A);
  }
  // Dereferences without a check, so it may only be given an object that carries a LivePuppet.
  static engine::LivePuppet& Live(engine::Object* o) {
    return *o->GetComponent<engine::LivePuppet>();
  }
  static std::string Playing(engine::Object* o) {
    auto clip = Live(o).motions().CurrentClip(0);
    return clip ? clip->name : "";
  }

  // Declared first and so destroyed last: the model bundle is released while the app still exists.
  // The root is a plain pointer to an object created through that app.
  harness::Harness h;
  std::shared_ptr<engine::Bundle> model;
  engine::Object* root = nullptr;
};

TEST_F(PuppetMotion, IdleFromTheFirstFrameThenTheAskedClipOrIdleWhenMissing) {
  engine::Object* a = PlaceA();
  ASSERT_NE(a, nullptr);
  h.Step();
  EXPECT_EQ(Playing(a), "1");
  EXPECT_EQ(Live(a).motions().CurrentPriority(0), Priority::Idle);

  auto* player = a->GetComponent<game::MasterSetting>()->motinPlayer.get();
  struct Ask {
    const char* clip;
    const char* plays;
  };
  // The two failing clips fall back to "1" but at Normal priority, which tells the fallback from
  // the idle motion that was playing before. Asking for "2" last shows that the player still obeys
  // after failures.
  for (Ask ask : {Ask{"4", "4"}, Ask{"77", "1"}, Ask{"8", "1"}, Ask{"2", "2"}}) {
    player->ChangeMotion("A", ask.clip);  // "77" is not in the bundle, "8" does not read
    h.Step();
    EXPECT_EQ(Playing(a), ask.plays) << ask.clip;
    EXPECT_EQ(Live(a).motions().CurrentPriority(0), Priority::Normal) << ask.clip;
  }
}

TEST_F(PuppetMotion, WithoutAMotionBundleNothingPlaysAndNothingBreaks) {
  // Cleared before the puppet is placed, so neither the idle motion at the start nor the later
  // request finds a clip.
  game::Puppet_Down::ins->motionBundles[0] = nullptr;
  engine::Object* a = PlaceA();
  h.Step();
  a->GetComponent<game::MasterMotionPlayer>()->ChangeMotion("A", "2");
  h.Step();
  EXPECT_EQ(Playing(a), "");
}

TEST_F(PuppetMotion, BuiltInWPlaysItsFirstClipAndFallsBackToW1) {
  // An unreadable file becomes an empty string, which fails this assertion instead of ending the
  // test with an exception.
  ASSERT_TRUE(
      game::ProvideBuiltInResources(h.app(), engine::ReadFile(VELMORA_W_BUNDLE).value_or("")));
  engine::Object* w = game::CreateBuiltInPuppet(h.app(), root);
  ASSERT_NE(w, nullptr);
  h.Step();
  auto* player = w->GetComponent<game::W_MotionPlayer>();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(Playing(w), "W/1");
  player->ChangeMotion("W", "3");
  h.Step();
  EXPECT_EQ(Playing(w), "W/3");
  // Asked while "W/3" plays, so "W/1" below is a real fallback and not the first clip still
  // running.
  player->ChangeMotion("W", "99");
  h.Step();
  EXPECT_EQ(Playing(w), "W/1");
  EXPECT_EQ(Live(w).motions().CurrentPriority(0), Priority::Normal);
}

TEST_F(PuppetMotion, LookTargetFollowsTheHeldPointerAndCentresOnRelease) {
  engine::Object* a = PlaceA();
  h.Step();
  auto* target = a->GetComponent<game::PuppetLookTarget>();
  auto& look = Live(a).lookAt();
  auto press = [&](float x, float y, engine::InputEvent::Kind kind) {
    h.app().QueueInput({kind, {x, y}});
    h.Step();
  };
  press(720, 0, engine::InputEvent::Kind::PointerPress);  // top right corner
  EXPECT_FLOAT_EQ(target->GetPosition().x, 1);
  EXPECT_FLOAT_EQ(target->GetPosition().y, 1);
  // The screen maps to -1..1 with y pointing up: x gives 180 / 360 - 1 = -0.5 and y gives 1 - 960
  // / 640 = -0.5.
  press(180, 960, engine::InputEvent::Kind::PointerMove);
  EXPECT_FLOAT_EQ(target->GetPosition().x, -0.5f);
  EXPECT_FLOAT_EQ(target->GetPosition().y, -0.5f);
  EXPECT_FLOAT_EQ(look.TargetX(), -0.5f);
  // The target moves at once, but the model's angle gets 30 frames to follow and is checked only
  // against a bound.
  h.Frames(30);
  EXPECT_LT(Live(a).model().GetParameter("ParamAngleX").value_or(0), -5);  // turned left
  // Released at the same point as the last move, so the return to the centre comes from the
  // release and not from the position.
  press(180, 960, engine::InputEvent::Kind::PointerRelease);
  EXPECT_FLOAT_EQ(target->GetPosition().x, 0);
  EXPECT_FLOAT_EQ(target->GetPosition().y, 0);
  EXPECT_FLOAT_EQ(look.TargetX(), 0);
  EXPECT_FLOAT_EQ(look.TargetY(), 0);
}

TEST_F(PuppetMotion, RenderHolderKeepsTheModelInvisibleUntilShown) {
  engine::Object* a = PlaceA();
  auto& holder = a->AddComponent<game::RenderLastUpdate>();
  // Even after a frame the model has zero opacity and yields no quads, so nothing is drawn until
  // ShowLive.
  h.Step();
  EXPECT_EQ(Live(a).RenderOpacity(), 0);
  EXPECT_TRUE(Live(a).CanvasQuads().empty());
  holder.ShowLive();
  h.Step();
  EXPECT_EQ(Live(a).RenderOpacity(), 1);
  EXPECT_FALSE(Live(a).CanvasQuads().empty());
  holder.ActiveFalse();
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(Live(a).RenderOpacity(), 0);
}

// The bundle itself is valid, so each name fails for its own reason: "a" holds JSON that breaks
// off, "b" is an asset of another kind and "c" is not in the bundle.
TEST_F(PuppetMotion, UnreadableModelsPlaceNothing) {
  engine::BundleWriter writer;
  writer.Add("a", "puppet", "model.json", R"({"format": 1, "name": "A", "size": [500)");
  writer.Add("b", "text", "b.txt", "not a puppet");
  auto broken = engine::Bundle::FromBytes(writer.Finish()).value_or(nullptr);
  ASSERT_TRUE(broken);
  for (const char* name : {"a", "b", "c"})
    EXPECT_EQ(game::CreateCharacterPuppet(h.app(), root, "A", *broken, name, game::PuppetType::A),
              nullptr)
        << name;
  // A failed placement must not leave a half-built object under the stage.
  EXPECT_EQ(root->ChildCount(), 0u);
  EXPECT_EQ(game::CreateBuiltInPuppet(h.app(), root), nullptr);  // the app carries no "W"
}

}  // namespace
