/*
 * Drives scene changes through App and checks when they take effect. Load only leaves a request;
 * the next Step carries it out, destroying unprotected objects and running the registered builder.
 * Marker components report their callbacks into a list owned by the test, which shows the order of
 * events.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/App.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

struct Marker : Behaviour {
  // Both pointers refer to locals of the test. They are declared before app, so they outlive it
  // and a callback during its teardown still finds them.
  std::vector<std::string>* seen;
  std::string* configured;
  explicit Marker(std::vector<std::string>* s, std::string* c) : seen(s), configured(c) {}
  void Awake() override { seen->push_back("awake " + *configured); }
  void OnDestroy() override { seen->push_back("destroy " + object().name()); }
};

TEST(SceneTest, LoadAtEndOfFrameKeepsSurvivorsAndDestroysTheRest) {
  std::vector<std::string> seen;
  std::string configured = "unset";
  test_support::TempFolder dir{"velmora-scene"};
  App app{{dir.path()}};
  app.scenes().Register("First", [&](App& a) {
    a.CreateObject("Stays")->AddComponent<Marker>(&seen, &configured);
    a.DontDestroyOnLoad(a.FindObject("Stays"));
    a.CreateObject("Goes")->AddComponent<Marker>(&seen, &configured);
    configured = "built";  // Awake sees the finished scene, not the half-built one
  });
  app.scenes().Register("Second", [&](App& a) { a.CreateObject("New"); });

  app.scenes().Load("First");
  EXPECT_EQ(app.FindObject("Stays"), nullptr);
  app.Step(0.016);
  EXPECT_EQ(app.scenes().Current(), "First");
  // Both markers were added while configured was still "unset", so reading "built" proves that
  // Awake waits for the builder to return.
  EXPECT_EQ(seen, (std::vector<std::string>{"awake built", "awake built"}));

  app.scenes().Load("Second");
  EXPECT_NE(app.FindObject("Goes"), nullptr);  // still there until the frame ends
  app.Step(0.016);
  EXPECT_EQ(app.scenes().Current(), "Second");
  EXPECT_NE(app.FindObject("Stays"), nullptr);
  EXPECT_EQ(app.FindObject("Goes"), nullptr);
  EXPECT_NE(app.FindObject("New"), nullptr);
  EXPECT_EQ(seen.back(), "destroy Goes");
  EXPECT_EQ(app.transcript().Lines(), (std::vector<std::string>{"scene First", "scene Second"}));
}

TEST(SceneTest, UnknownSceneIsIgnored) {
  test_support::TempFolder dir{"velmora-scene"};
  App app{{dir.path()}};
  app.scenes().Register("Only", [](App& a) { a.CreateObject("X"); });
  app.scenes().Load("Only");
  app.Step(0);
  app.scenes().Load("Missing");
  // A step of zero seconds is enough to handle a requested load, so no game time is needed here.
  app.Step(0);
  EXPECT_EQ(app.scenes().Current(), "Only");
  EXPECT_NE(app.FindObject("X"), nullptr);
}

}  // namespace
}  // namespace engine
