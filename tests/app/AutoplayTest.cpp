// Scripted play picks the listed answers in order and touches on through real input.
#include "app/Autoplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "tests/harness/GameHarness.h"
#include "tests/harness/Harness.h"

namespace velmora {
namespace {

// A story screen: a full-screen touch area that advances the line, and a question box whose
// answer buttons are placed with their labels (as the story player does).
struct StoryScreen {
  explicit StoryScreen(engine::App& app) : app(app) {
    root = app.CreateObject("Story");
    root->AddComponent<engine::RectTransform>().Stretch();
    auto* touch = root->CreateChild("TouchButton");
    touch->AddComponent<engine::RectTransform>().Stretch();
    touch->AddComponent<engine::Image>().color = engine::Color::Clear();
    touchButton = &touch->AddComponent<engine::Button>();
    touchButton->onClick.AddListener([this] { ++touches; });
    box = root->CreateChild("SelectBox");
    box->AddComponent<engine::RectTransform>().Stretch();
    for (int i = 0; i < 3; ++i) {
      auto* answer = box->CreateChild("Answer" + std::to_string(i));
      answer->AddComponent<engine::RectTransform>().Place({0.5f, 0.3f + 0.15f * i}, {0, 0},
                                                          {500, 100});
      answer->AddComponent<engine::Image>();
      answer->AddComponent<engine::Button>().onClick.AddListener([this, i] { Chose(i + 1); });
      auto* label = answer->CreateChild("Text");
      label->AddComponent<engine::RectTransform>().Stretch();
      labels.push_back(&label->AddComponent<engine::Text>());
    }
    box->SetActive(false);
  }
  void Ask(const std::vector<std::string>& answers) {
    touchButton->interactable = false;
    box->SetActive(true);
    for (size_t i = 0; i < labels.size(); ++i) {
      labels[i]->object().SetActive(i < answers.size());
      labels[i]->object().parent()->SetActive(i < answers.size());
      if (i < answers.size()) {
        labels[i]->text = answers[i];
        app.transcript().Write("choice", std::to_string(i + 1) + " | " + answers[i]);
      }
    }
  }
  void Chose(int n) {
    chosen.push_back(n);
    touchesWhenChosen.push_back(touches);
    app.transcript().Write("chose", std::to_string(n));
    box->SetActive(false);
    touchButton->interactable = true;
  }
  engine::App& app;
  engine::Object* root;
  engine::Object* box;
  engine::Button* touchButton;
  std::vector<engine::Text*> labels;
  std::vector<int> chosen;
  std::vector<int> touchesWhenChosen;
  int touches = 0;
};

void Play(harness::Harness& h, Autoplay& autoplay, double seconds) {
  for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
    autoplay.BeforeFrame(h.app());
    h.Step();
  }
}

TEST(Autoplay, TouchesOnAndPicksTheListedAnswersInOrderThenTheFirst) {
  harness::Harness h;
  StoryScreen screen(h.app());
  Autoplay autoplay({2, 3});
  Play(h, autoplay, 3);
  EXPECT_GE(screen.touches, 4);  // every half second
  EXPECT_TRUE(screen.chosen.empty());

  for (const auto& question : {std::vector<std::string>{"문을 연다", "기다린다", "돌아간다"},
                               std::vector<std::string>{"네", "아니요", "글쎄요"},
                               std::vector<std::string>{"좋아", "싫어"}}) {
    int touchesBefore = screen.touches;
    screen.Ask(question);
    Play(h, autoplay, 2);
    // No touch reached the screen while it asked.
    ASSERT_FALSE(screen.touchesWhenChosen.empty());
    EXPECT_EQ(screen.touchesWhenChosen.back(), touchesBefore);
  }
  EXPECT_EQ(screen.chosen, (std::vector<int>{2, 3, 1}));
  EXPECT_EQ(autoplay.answered(), 3);
  int touchesAfter = screen.touches;
  Play(h, autoplay, 1);
  EXPECT_GT(screen.touches, touchesAfter);
}

// The boot is done long before a long intro ends: a player touches the intro away, and
// never presses reload while the game is at work.
TEST(Autoplay, SkipsTheIntroAndPressesNoReloadWhileWorkIsUnderWay) {
  harness::GameHarness::Options options;
  options.introSeconds = 60;
  harness::GameHarness g(options);
  g.AddSignedInPlayer();
  g.Launch();
  Autoplay autoplay;
  // Real time: frames go on while requests are in flight, as in the window.
  for (int frame = 0; frame < 60 * 20 && g.app().scenes().Current() != "Main"; ++frame) {
    autoplay.BeforeFrame(g.app());
    g.h().Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(g.app().scenes().Current(), "Main");
  EXPECT_EQ(g.Requests("get_config.php").size(), 1u);  // the boot ran once
  EXPECT_TRUE(g.LogContains("autoplay: touches Init/IntroMovie to skip it"));
  // Once signed in, the boot is at work until Main: no reload is pressed.
  auto lines = g.LogLines();
  auto signedIn = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("presses Init/SocialLogin/SignInBtn") != std::string::npos;
  });
  ASSERT_NE(signedIn, lines.end());
  for (auto it = signedIn; it != lines.end(); ++it)
    EXPECT_EQ(it->find("ReloadBtn"), std::string::npos) << *it;
}

// A download that fails every time shows its error popup on every attempt; autoplay, like a
// player, tries a few times and then gives the run up instead of closing popups for ever.
TEST(Autoplay, GivesUpWhenABundleErrorPopupKeepsComingBack) {
  {
    const char* bundle = "/starwick/admin/velmora/assets/puppet_new/a";
    harness::GameHarness g;
    g.AddSignedInPlayer();
    server::Override missing;
    missing.path = bundle;
    missing.status = 404;
    missing.body = "not found";
    g.server().SetOverride(missing);
    g.Launch();
    Autoplay autoplay;
    for (int frame = 0; frame < 60 * 600 && !autoplay.gaveUp(); ++frame) {
      autoplay.BeforeFrame(g.app());
      g.h().Step();
    }
    EXPECT_TRUE(autoplay.gaveUpOnErrors());
    auto lines = g.app().transcript().Lines();
    EXPECT_LE(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.starts_with("popup Error | "); }),
              4 * (kMaxRetries + 1));
    EXPECT_TRUE(g.LogContains("autoplay: an error popup came 4 times in a row"));
  }
}

// A screen that shows nothing new however its button is pressed is left by the back key, then
// by the menu bar's way home, in turn; when neither moves it, the run gives up.
TEST(Autoplay, LeavesAStuckScreenByTheBackKeyAndTheMenuBarInTurnThenGivesUp) {
  std::vector<std::string> tries;
  int sink = engine::Log::AddSink([&](engine::LogLevel, std::string_view text) {
    if (text.find("autoplay: nothing has changed") != std::string_view::npos)
      tries.emplace_back(text.substr(text.rfind("leaving it by ")));
  });
  harness::Harness h;
  engine::Object* bar = h.app().CreateObject("MenuBar");
  bar->AddComponent<engine::RectTransform>().Stretch();
  engine::Object* inner = bar->CreateChild("Bar");
  inner->AddComponent<engine::RectTransform>().Stretch();
  engine::Object* home = inner->CreateChild("Main");
  home->AddComponent<engine::RectTransform>().Place({0.5f, 1}, {0, -60}, {200, 100});
  home->AddComponent<engine::Image>();
  home->AddComponent<engine::Button>();
  Autoplay autoplay;
  Play(h, autoplay, kStuckSeconds - 0.5);
  EXPECT_TRUE(tries.empty());
  Play(h, autoplay, kStuckSeconds * (kMaxEscapes + 1));
  engine::Log::Flush();
  engine::Log::RemoveSink(sink);
  EXPECT_EQ(tries,
            (std::vector<std::string>{"leaving it by the back key", "leaving it by the menu bar",
                                      "leaving it by the back key", "leaving it by the menu bar",
                                      "leaving it by the back key", "leaving it by the menu bar"}));
  EXPECT_EQ(autoplay.stuckScreens().size(), 1u);
  EXPECT_TRUE(autoplay.stuckForGood());
}

}  // namespace
}  // namespace velmora
