// Saves that come back: a save made at each kind of moment, the game started again on the same
// data folder, the save loaded from the main screen: the first text shown and the stage are
// what the player saw when saving, and saving again there records the same line.
#include <gtest/gtest.h>

#include "engine/core/Files.h"
#include "engine/media/Sprite.h"
#include "engine/puppet/view/LivePuppet.h"
#include "engine/ui/Graphic.h"
#include "game/common/SoundManager.h"
#include "game/puppet/BuiltInResources.h"
#include "game/puppet/MasterLastUpdate.h"
#include "tests/game/story/FlowFixture.h"

namespace storytest {
namespace {

// Route 1 episode 1, with the sample pictures and sounds of its folder. Line numbers:
// 3 "첫 줄.", 5 "둘째 줄.", 7 "의상 뒤.", 9 "장부를 본다.", 11 "장부를 덮는다.", 12 the
// question, 19 the last line.
const char* kScript =
    "배경음악@bgm_morning\n"
    "배경@bg_hall\n"
    "장소@현관 홀\n"
    "첫 줄.\n"
    "캐릭터@A_2\n"
    "[지석]둘째 줄.\n"
    "의상@A_2\n"
    "의상 뒤.\n"
    "이미지@sub_ledger\n"
    "장부를 본다.\n"
    "캐릭터@A_4\n"
    "장부를 덮는다.\n"
    "질문@\n"
    "답@쉬어요\n"
    "[지석]쉬겠습니다.\n"
    "답@일해요\n"
    "[지석]일하겠습니다.\n"
    "질문끝@\n"
    "배경음악@bgm_manor\n"
    "[나]마지막 줄.";

// A question with no costume line before it.
const char* kQuestionScript =
    "배경@bg_study\n"
    "[지석]무엇을 할까요?\n"
    "질문@\n"
    "답@쉬어요\n"
    "[지석]쉬겠습니다.\n"
    "답@일해요\n"
    "[지석]일하겠습니다.\n"
    "질문끝@\n"
    "끝.";

// What the player sees: the text, the question and the stage.
struct Screen {
  std::string text, who;
  std::vector<std::string> choices;  // the answers, while the choice box waits
  bool backdrop = false, textBox = false;
  std::string background, place, puppet, motion, costume, subImage, music;
  float progress = 0;
  bool operator==(const Screen&) const = default;
};
void PrintTo(const Screen& s, std::ostream* os) {
  *os << "text \"" << s.text << "\" who \"" << s.who << "\" choices " << s.choices.size()
      << " backdrop " << s.backdrop << " textBox " << s.textBox << " background " << s.background
      << " place " << s.place << " puppet " << s.puppet << " " << s.motion << " costume "
      << s.costume << " subImage " << s.subImage << " music " << s.music << " progress "
      << s.progress;
}

struct RoundTripCase {
  std::string name;
  std::string script;
  std::string target;  // touch until this text shows ("" for the question)
  int location;        // the line the save records
};
void PrintTo(const RoundTripCase& c, std::ostream* os) {
  *os << c.name;
}

class SaveRoundTrip : public FlowFixture {
 protected:
  Screen Now() {
    Screen s;
    if (Shown("frontCanvas/ScriptBox")) {
      s.textBox = true;
      s.text = Text();
      s.who = Who();
    }
    for (int i = 0; i < 5; ++i) {
      const std::string answer = "frontCanvas/SelectBox/Answer" + std::to_string(i);
      if (Shown(answer)) s.choices.push_back(h().TextOf(answer));
    }
    s.backdrop = Shown("frontCanvas/viewSelectbg");
    s.background = SpriteName("BackCanvas/bg");
    if (Shown("frontCanvas/placeBox")) s.place = h().TextOf("frontCanvas/placeBox/placeText");
    for (const char* name : {"A", "B", "C", "D", "E", "W"}) {
      const std::string path = std::string("Puppet Canvas/PuppetBox/") + name;
      if (!Shown(path)) continue;
      s.puppet = name;
      if (auto clip = Puppet(name)->motions().CurrentClip(0)) s.motion = clip->name;
      auto* costume = Find(path)->GetComponent<game::MasterLastUpdate>();
      if (costume && costume->change) s.costume = costume->ParameterID;
    }
    if (Shown("Puppet Canvas/subImg")) s.subImage = SpriteName("Puppet Canvas/subImg");
    if (auto* sound = game::SoundManager::ins.get(); sound && sound->bgmPlayer.clip)
      s.music = sound->bgmPlayer.clip->name;
    s.progress = Progress();
    return s;
  }

  // Touches (first answer to a question) until the text shows; "" stops at the question.
  bool PlayUntil(const std::string& target) {
    for (int i = 0; i < 60; ++i) {
      FinishTyping();
      if (target.empty() ? Shown("frontCanvas/SelectBox") : Text() == target) return true;
      if (Shown("frontCanvas/SelectBox") ? !Choose(0) : !Touch()) return false;
      h().WaitForNetwork();
    }
    return false;
  }

  void SaveInto(int entry) {
    ASSERT_TRUE(h().Click("frontCanvas/MenuBtn"));
    ASSERT_TRUE(h().Click("MenuCanvas/Menulist/Save"));
    h().WaitForNetwork();
    ASSERT_TRUE(h().Click("MenuCanvas/SavePanel/slot" + std::to_string(entry)));
    ASSERT_TRUE(h().Click("MenuCanvas/SavePopup/ok"));
    h().WaitForNetwork();
    ASSERT_TRUE(Shown("PopupCanvas/Popup"));
    ASSERT_TRUE(h().Click("MenuCanvas/SavePanel/BackBtn"));
  }

  // A new process on the same data folder, at the main screen.
  void Relaunch() {
    g->Quit();
    g->Launch();
    h().Click("Init/SocialLogin/SignInBtn");  // a later launch may sign in by itself
    ASSERT_TRUE(g->RunUntilScene("Main", 30));
    ASSERT_TRUE(
        game::ProvideBuiltInResources(app(), engine::ReadFile(VELMORA_W_BUNDLE).value_or("")));
    h().WaitForNetwork();
    for (const char* cover : {"MainPopups/QuenwickAppBox/Close", "MainPopups/NewsBox/Close"})
      if (Shown(cover)) h().Click(cover);
  }

  // The main screen's load panel: the row (slotIndex, -1 automatic) and its question's yes.
  void LoadFromMain(int slotIndex) {
    ASSERT_TRUE(h().Click("Main/Buttons/Load"));
    h().WaitForNetwork();
    const std::string row = slotIndex < 0 ? "auto" : "slot" + std::to_string(slotIndex);
    ASSERT_TRUE(h().Click("MainPopups/LoadUI/List/Content/" + row));
    ASSERT_TRUE(h().Click("MainPopups/popup2/Yes"));
    ASSERT_TRUE(g->RunUntilScene("Story"));
    // The first line, or the question it opens.
    ASSERT_TRUE(h().RunUntil(
        [&] {
          engine::Object* touch = Find("frontCanvas/TouchButton");
          return game::GetScript::ins && touch &&
                 (touch->GetComponent<engine::Button>()->interactable ||
                  Shown("frontCanvas/SelectBox"));
        },
        20));
    h().WaitForNetwork();
    h().Step();
    FinishTyping();
  }

  std::string SavedLocation(const server::JournalEntry& save) {
    const std::string key = "&location=";
    size_t at = save.body.find(key);
    if (at == std::string::npos) return "<none>";
    at += key.size();
    return save.body.substr(at, save.body.find('&', at) - at);
  }
};

class ManualRoundTrip : public SaveRoundTrip,
                        public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(ManualRoundTrip, TheLoadShowsWhatWasOnScreenWhenSaving) {
  const RoundTripCase& c = GetParam();
  WriteScript("main", 1, 1, c.script);
  ASSERT_NO_FATAL_FAILURE(Boot());
  OpenStory("main", 1, 1, "m-1-1");
  ASSERT_TRUE(WaitForFirstLine());
  ASSERT_TRUE(PlayUntil(c.target));
  const Screen saved = Now();
  ASSERT_NO_FATAL_FAILURE(SaveInto(2));
  auto first = g->Requests("set_proceed.php", "insert");
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(SavedLocation(first[0]), std::to_string(c.location));

  ASSERT_NO_FATAL_FAILURE(Relaunch());
  ASSERT_NO_FATAL_FAILURE(LoadFromMain(1));
  EXPECT_EQ(Now(), saved);

  // Saving again where the load came back records the same line.
  ASSERT_NO_FATAL_FAILURE(SaveInto(2));
  auto again = g->Requests("update_proceed.php", "update");
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(SavedLocation(again[0]), std::to_string(c.location));
}

INSTANTIATE_TEST_SUITE_P(
    Moments, ManualRoundTrip,
    ::testing::Values(RoundTripCase{"PlainLine", kScript, "첫 줄.", 3},
                      RoundTripCase{"SpokenLineAfterAPuppet", kScript, "둘째 줄.", 5},
                      RoundTripCase{"AfterACostume", kScript, "의상 뒤.", 7},
                      RoundTripCase{"SubImageShown", kScript, "장부를 본다.", 9},
                      RoundTripCase{"SubImageShownThenHidden", kScript, "장부를 덮는다.", 11},
                      RoundTripCase{"WaitingQuestion", kQuestionScript, "", 2},
                      RoundTripCase{"WaitingQuestionAfterACostume", kScript, "", 12},
                      RoundTripCase{"LastLine", kScript, "마지막 줄.", 19},
                      RoundTripCase{"LineZero", std::string("첫 줄.\n") + kScript, "첫 줄.", 0}),
    [](const auto& info) { return info.param.name; });

// The automatic slot, written when the next episode is opened with coins, comes back to that
// episode's first line: its music line included.
TEST_F(SaveRoundTrip, TheAutomaticSlotStartsTheEpisodeAtItsFirstLine) {
  WriteScript("main", 1, 1, "첫 화 끝.");
  WriteScript("main", 1, 2, "배경음악@bgm_night\n배경@bg_study\n둘째 화 첫 줄.\n다음 줄.");
  ASSERT_NO_FATAL_FAILURE(Boot());
  ASSERT_NO_FATAL_FAILURE(Finish("main", 1, 1, "m-1-1"));
  ASSERT_TRUE(h().Click("NextStoryCanvas/NextBtn"));
  ASSERT_TRUE(RunUntilEpisode("2"));
  ASSERT_TRUE(WaitForFirstLine());
  h().Step();
  FinishTyping();
  const Screen started = Now();
  EXPECT_EQ(started.text, "둘째 화 첫 줄.");
  EXPECT_EQ(started.music, "bgm_night");

  ASSERT_NO_FATAL_FAILURE(Relaunch());
  g->server().journal().Clear();
  ASSERT_NO_FATAL_FAILURE(LoadFromMain(-1));
  EXPECT_EQ(Now(), started);
  EXPECT_EQ(g->Lines("music"), std::vector<std::string>{"bgm_night"});
}

}  // namespace
}  // namespace storytest
