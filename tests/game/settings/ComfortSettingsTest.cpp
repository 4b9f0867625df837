// The comfort settings: the story text size (stored on save, applied to the story text) and the
// full-screen key on every screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/App.h"
#include "engine/core/Display.h"
#include "engine/core/Prefs.h"
#include "engine/ui/Graphic.h"
#include "game/story/StoryTextSize.h"
#include "tests/harness/GameHarness.h"

namespace {

// Signs a player in, waits for the lobby and then drives the settings panel and the full-screen
// key as a player would. Results are read back from the button colours, the stored preferences,
// the display and the transcript lines. The font values of each text size are checked directly on
// a bare Text, without opening a story.
const std::string kPanel = "KeepGoingObject/PopUp/Setting/frame/";

class ComfortSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    harness::GameHarness::Options options;
    options.introSeconds = 0.1;
    g = std::make_unique<harness::GameHarness>(options);
    g->AddSignedInPlayer("아가씨");
    g->Launch();
    g->h().Click("Init/SocialLogin/SignInBtn");
    ASSERT_TRUE(g->RunUntilScene("Main", 30));
    // One reply can lead to another request, so waiting and stepping alternate several times
    // before a test touches the lobby.
    for (int i = 0; i < 5; ++i) {
      g->h().WaitForNetwork();
      g->h().Step();
    }
  }
  std::unique_ptr<harness::GameHarness> g;
};

TEST_F(ComfortSettings, TheTextSizeIsStoredOnSaveAndSetsTheStoryTextsLook) {
  ASSERT_TRUE(g->h().Click("Main/Buttons/Setting"));
  g->h().Frames(2);
  // White marks the chosen button; the ones not chosen are tinted.
  auto color = [&](const char* button) {
    return g->h().Find(kPanel + button)->GetComponent<engine::Image>()->color;
  };
  EXPECT_EQ(color("normalTextBtn"), engine::Color::White());  // nothing stored: normal
  ASSERT_TRUE(g->h().Click(kPanel + "largeTextBtn"));
  EXPECT_EQ(color("largeTextBtn"), engine::Color::White());
  EXPECT_NE(color("normalTextBtn"), engine::Color::White());
  EXPECT_FALSE(g->app().prefs().HasKey("textsize"));  // not before the save
  ASSERT_TRUE(g->h().Click(kPanel + "SaveBtn"));
  EXPECT_EQ(g->app().prefs().GetString("textsize", ""), "large");
  auto settings = g->Lines("setting");
  // Exactly one line: picking the size logs nothing more than the save does.
  EXPECT_EQ(std::count(settings.begin(), settings.end(), "textsize large"), 1);

  struct Look {
    game::TextSize size;
    int fontSize;
    float lineSpacing;
  };
  // Only Large widens the line spacing as well, to 1.15 at font size 34; Small and Normal differ
  // in font size alone.
  for (const Look& l :
       {Look{game::TextSize::Small, 24, 1.0f}, Look{game::TextSize::Normal, 28, 1.0f},
        Look{game::TextSize::Large, 34, 1.15f}}) {
    engine::Text text;
    game::ApplyTextSize(text, l.size);
    EXPECT_EQ(text.fontSize, l.fontSize);
    EXPECT_FLOAT_EQ(text.lineSpacing, l.lineSpacing);
    EXPECT_TRUE(text.shrinkToFit);  // never out of its box
  }
}

TEST_F(ComfortSettings, TheFullScreenKeyTogglesTheDisplayOnAnyScreen) {
  g->h().PressKey(engine::InputKey::FullScreen);
  EXPECT_TRUE(g->display().fullScreen());
  ASSERT_TRUE(g->h().Click("Main/Buttons/Setting"));  // a panel open changes nothing
  g->h().PressKey(engine::InputKey::FullScreen);
  EXPECT_FALSE(g->display().fullScreen());
  // Two presses give exactly two lines, in this order, so one press never toggles twice.
  EXPECT_EQ(g->Lines("fullscreen"), (std::vector<std::string>{"on", "off"}));
}

}  // namespace
