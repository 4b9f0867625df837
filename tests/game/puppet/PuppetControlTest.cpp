// Costume control of a placed model, frame by frame, on the real model of character 1 ("a"):
// what its parameters hold after the frame's animation and the costume controllers ran.
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/puppet/view/LivePuppet.h"
#include "engine/ui/RectTransform.h"
#include "game/ResetProcessState.h"
#include "game/assets/Puppet_Down.h"
#include "game/puppet/CharacterPuppet.h"
#include "game/puppet/MasterInitCostume.h"
#include "game/puppet/MasterLastUpdate.h"
#include "game/puppet/MasterMotionPlayer.h"
#include "game/puppet/MasterSetting.h"
#include "tests/game/puppet/PuppetTestSupport.h"
#include "tests/harness/Harness.h"

namespace {

// One placed model of character 1 in a scene of the given name, playing clip "9".
class Stage {
 public:
  // Leaves puppet and master null if the scene built no model, and the test checks master before
  // it runs a frame. The scene builder keeps this object's address, so a Stage must stay where it
  // was made.
  explicit Stage(const std::string& scene) {
    game::ResetProcessState();
    auto model = puppettest::ContentBundle("asset/assets/puppet_new/a");
    auto motions = puppettest::MotionsOfA();
    EXPECT_TRUE(model && motions);
    h.app().scenes().Register(scene, [this, model, motions](engine::App& app) {
      engine::Object* root = app.CreateObject("Stage");
      root->AddComponent<engine::RectTransform>().Stretch();
      auto& down = root->AddComponent<game::Puppet_Down>();
      down.modelBundles[0] = model;
      down.motionBundles[0] = motions;
      puppet = game::CreateCharacterPuppet(app, root, "A", *model, "a", game::PuppetType::A);
    });
    h.app().scenes().Load(scene);
    h.Step();  // built
    h.Step();  // first frame
    EXPECT_NE(puppet, nullptr);
    if (!puppet) return;
    master = puppet->GetComponent<game::MasterSetting>();
    // Started before the first check, because the tables count on this clip: it holds the outfit
    // parameters at 0.7, the value seen wherever no costume controller has written.
    master->motinPlayer->ChangeMotion("A", "9");
    h.Step();
  }

  // An id the model lacks reads as -1. No table expects a negative value, so a mistyped id fails
  // its check.
  float Value(const std::string& id) {
    return puppet->GetComponent<engine::LivePuppet>()->model().GetParameter(id).value_or(-1);
  }
  engine::Prefs& prefs() { return h.app().prefs(); }
  game::MasterLastUpdate& story() { return *master->lastUpdate; }
  game::MasterInitCostume& wardrobe() { return *master->initCostume; }

  harness::Harness h;
  // Plain pointers into the scene that the harness owns; they hold only while that scene is
  // loaded.
  engine::Object* puppet = nullptr;
  game::MasterSetting* master = nullptr;
};

// One step of a case: the change, one frame, then the values. Ids that are not listed are not
// checked.
struct Frame {
  std::function<void(Stage&)> before;  // done before the frame runs
  std::vector<std::pair<std::string, float>> expect;
};

struct Case {
  const char* name;
  // Decides which controller acts. The same saved outfit "A_2_p" sets its parameter to 1 in
  // "MyVell" and leaves it at 0.7 in "Story".
  const char* scene;
  std::vector<Frame> frames;
};

// GoogleTest finds this by its name and prints the case with it; otherwise a failure would show
// the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

// For frames without new input, which show whether a value is held or falls back to the motion's.
void Nothing(Stage&) {}

class CostumeControl : public ::testing::TestWithParam<Case> {};

TEST_P(CostumeControl, ParametersAfterEachFrame) {
  Stage stage(GetParam().scene);
  ASSERT_NE(stage.master, nullptr);
  int frame = 0;
  // The frames share one stage, so each starts from the prefs and costume state the earlier ones
  // left. Every case builds a stage of its own.
  for (const Frame& f : GetParam().frames) {
    f.before(stage);
    stage.h.Step();
    ++frame;
    for (const auto& [id, value] : f.expect)
      EXPECT_NEAR(stage.Value(id), value, 1e-4) << "frame " << frame << ", " << id;
  }
}

// In the values, 1 is an outfit put on, 0 one taken off and 0.7 one left to the motion. The first
// outfit stays on under the others: with "A_2_p" worn, A_1_p and A_2_p are both 1 and A_3_p keeps
// 0.7.
const Case kCases[] = {
    {"WardrobeFirstOutfitSetsOnlyItself",
     "MyVell",
     {{[](Stage& s) { s.prefs().SetString("clothes_1", "A_1_p"); },
       {{"A_1_p", 1}, {"A_2_p", 0.7f}, {"A_3_p", 0.7f}}}}},
    {"WardrobeOtherOutfitAlsoSetsFirst",
     "MyVell",
     {{[](Stage& s) { s.prefs().SetString("clothes_1", "A_2_p"); },
       {{"A_1_p", 1}, {"A_2_p", 1}, {"A_3_p", 0.7f}}},
      // a try-on wins over the worn outfit; the screen hands over the one worn before
      {[](Stage& s) {
         // Names the outfit to take off. A_2_p falls to 0 although clothes_1 still holds it, and
         // does not stay on under the tried A_3_p.
         s.wardrobe().before_clo = "A_2_p";
         s.prefs().SetString("clothesTest_1", "A_3_p");
       },
       {{"A_1_p", 1}, {"A_2_p", 0}, {"A_3_p", 1}}}}},
    {"WardrobeNothingWornHoldsFirstOutfitAtZero",
     "MyVell",
     {{Nothing, {{"A_1_p", 0}, {"A_2_p", 0.7f}}},
      {Nothing, {{"A_1_p", 0}, {"A_2_p", 0.7f}}},
      {Nothing, {{"A_1_p", 0}}}}},
    {"WardrobeHairTryOnOverWornThenBack",
     "MyVell",
     {{[](Stage& s) {
         // The try-on has to hold over a frame without input. Once its key is deleted, the worn
         // hair returns to 1 and the tried one goes to 0 instead of back to the motion.
         s.prefs().SetString("hair_1", "A_2_h");
         s.wardrobe().init_hair = "A_2_h";    // worn when the character was selected
         s.wardrobe().before_hair = "A_2_h";  // worn just before the try-on
         s.prefs().SetString("hairTest_1", "A_3_h");
       },
       {{"A_3_h", 1}, {"A_2_h", 0}}},
      {Nothing, {{"A_3_h", 1}, {"A_2_h", 0}}},
      {[](Stage& s) { s.prefs().DeleteKey("hairTest_1"); }, {{"A_2_h", 1}, {"A_3_h", 0}}}}},
    {"WardrobeStaleIdSkippedRestApplied",
     "MyVell",
     {{[](Stage& s) {
         // The unknown id sets nothing of its own, yet it counts as another outfit, so A_1_p still
         // goes to 1. The face after it is applied, so one stale key does not stop the rest.
         s.prefs().SetString("clothes_1", "B_2_p");  // another model's item
         s.prefs().SetString("face_1", "A_2_f");
       },
       {{"A_1_p", 1}, {"A_2_p", 0.7f}, {"A_2_f", 1}}}}},
    {"StoryCostumeChangeThenRevertOnce",
     "Story",
     {{[](Stage& s) { s.story().ChangeCostume("A_2"); }, {{"A_2_p", 1}, {"A_1_p", 1}}},
      {Nothing, {{"A_2_p", 1}, {"A_1_p", 1}}},
      {[](Stage& s) { s.story().OriginCostume("A_1"); }, {{"A_2_p", 0}, {"A_1_p", 0}}},
      // reverted once: the motion's values show again
      {Nothing, {{"A_2_p", 0.7f}, {"A_1_p", 0.7f}}}}},
    {"StoryLowerCaseIdFoundUpperCase",
     "Story",
     {{[](Stage& s) { s.story().ChangeCostume("a_3"); },
       {{"A_3_p", 1}, {"A_1_p", 1}, {"A_2_p", 0.7f}}}}},
    {"StoryChangeReplacesPreviousOutfit",
     "Story",
     {{[](Stage& s) { s.story().ChangeCostume("A_2"); }, {{"A_2_p", 1}}},
      {[](Stage& s) { s.story().ChangeCostume("A_3"); },
       {{"A_2_p", 0}, {"A_3_p", 1}, {"A_1_p", 1}}}}},
    {"StoryViewerShowsSavedOutfit",
     "Story",
     {{[](Stage& s) {
         // Saved keys alone do nothing in this scene, as the last case shows; it is the
         // ViewrSetting call that puts them on the model.
         s.prefs().SetString("clothes_1", "A_3_p");
         s.prefs().SetString("hair_1", "A_1_h");
         s.story().ViewrSetting("1");
       },
       {{"A_1_p", 1}, {"A_3_p", 1}, {"A_1_h", 1}, {"A_2_p", 0.7f}}}}},
    {"WardrobeKeysIgnoredOutsideWardrobe",
     "Story",
     {{[](Stage& s) { s.prefs().SetString("clothes_1", "A_2_p"); },
       {{"A_1_p", 0.7f}, {"A_2_p", 0.7f}}}}},
};

// The case names become test names, so they must be unique and hold letters and digits only,
// without spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Frames, CostumeControl, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
