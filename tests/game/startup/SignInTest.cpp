// Sign-in, account linking, the new player's sign-up form and push registration.
#include <gtest/gtest.h>

#include "engine/net/HttpClient.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "game/common/GameManager.h"
#include "game/common/ServerTool.h"
#include "tests/harness/GameHarness.h"

namespace {

using harness::GameHarness;
using Outcome = engine::FakeIdentityProvider::Outcome;

// Plays the start-up screen by clicks and checks it from several sides: what is shown, what the
// preferences and the log hold, and which requests reached the reference server. Many tests put
// fakes in place of the identity provider and the cloud service, so that a sign-in can be
// cancelled, refused or held at will. The sign-in and sign-up tests prepare the player and the
// fakes, launch, press the button and let the network finish before they read the recorded
// requests. The push tests deliver tokens straight to the harness's push service and need no
// sign-in.
GameHarness::Options Fakes() {
  GameHarness::Options options;
  options.fakeIdentity = true;
  return options;
}

// A missing object counts as not interactable; an object that is found must carry a Button.
bool ButtonInteractable(GameHarness& g, const std::string& path) {
  auto* o = g.h().Find(path);
  return o && o->GetComponent<engine::Button>()->interactable;
}

TEST(SignIn, FirstLaunchWaitsForTheButtonAndLaterLaunchesSignInByThemselves) {
  GameHarness g;
  g.AddSignedInPlayer();
  g.Launch();
  g.h().Frames(3);
  EXPECT_TRUE(g.h().IsShown("Init/SocialLogin"));
  // The config request opens the boot chain, so its absence after three frames shows that the
  // chain waits for the sign-in.
  EXPECT_TRUE(g.Requests("get_config.php").empty());

  ASSERT_TRUE(g.h().Click("Init/SocialLogin/SignInBtn"));
  // The preference is there as soon as the click returns, before any waiting on the network; it is
  // what lets the next launch sign in without the button.
  EXPECT_EQ(g.app().prefs().GetString("LOGIN"), "SUCCESS");
  ASSERT_TRUE(g.h().WaitForNetwork());
  EXPECT_EQ(g.Requests("get_config.php").size(), 1u);
  EXPECT_TRUE(g.Requests("getuser.php", "setFuid").empty());  // same account as on the server

  // Launching again on the same harness keeps the data folder and the server's journal, so the
  // count of config requests goes on from 1 to 2.
  g.Launch();  // a later launch on the same device
  EXPECT_FALSE(g.h().IsShown("Init/SocialLogin"));
  ASSERT_TRUE(g.h().WaitForNetwork());
  EXPECT_EQ(g.Requests("get_config.php").size(), 2u);
  EXPECT_TRUE(g.RunUntilScene("Main", 4));
}

struct FailedSignIn {
  const char* name;
  Outcome outcome;
  // The cloud service answers after the provider has succeeded, so a refusal is paired with
  // Outcome::Succeed; nullopt means no refusal.
  std::optional<engine::PlatformError> cloudRefusal;
  const char* logged;
};
void PrintTo(const FailedSignIn& c, std::ostream* out) {
  *out << c.name;
}

class SignInFailure : public ::testing::TestWithParam<FailedSignIn> {};

// Wherever the sign-in breaks off, the player must end in the same place: the button shown and
// usable, nothing remembered, nothing requested.
TEST_P(SignInFailure, OffersTheButtonAgainAndStartsNoBoot) {
  const FailedSignIn& c = GetParam();
  GameHarness g(Fakes());
  g.fakeProvider().outcome = c.outcome;
  g.fakeAuth().refuse = c.cloudRefusal;
  g.Launch();
  ASSERT_TRUE(g.h().Click("Init/SocialLogin/SignInBtn"));
  g.h().Frames(3);

  EXPECT_TRUE(g.LogContains(c.logged));
  EXPECT_TRUE(g.h().IsShown("Init/SocialLogin"));
  EXPECT_TRUE(ButtonInteractable(g, "Init/SocialLogin/SignInBtn"));
  // A LOGIN entry left behind here would make the next launch behave as if the player had signed
  // in before.
  EXPECT_FALSE(g.app().prefs().HasKey("LOGIN"));
  // Waiting first gives a boot started by mistake the time to send its request, so the empty list
  // below means something.
  ASSERT_TRUE(g.h().WaitForNetwork());
  EXPECT_TRUE(g.Requests("get_config.php").empty());
}

// A sign-in can end early in three ways: cancelled at the provider, failed at the provider, or
// refused by the cloud service afterwards. In the last row the code 17020 and the text of the
// PlatformError must both appear in the logged line.
INSTANTIATE_TEST_SUITE_P(
    Cases, SignInFailure,
    ::testing::Values(FailedSignIn{"Cancelled", Outcome::Cancel, std::nullopt, "Canceled"},
                      FailedSignIn{"Faulted", Outcome::Fault, std::nullopt, "12500 sign-in failed"},
                      FailedSignIn{"CloudRefuses", Outcome::Succeed,
                                   engine::PlatformError{17020, "network error"},
                                   "Error Code : 17020 Message : network error"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SignIn, TheButtonIsNotInteractableWhileASignInIsUnderWay) {
  GameHarness g(Fakes());
  // Hold leaves the sign-in unanswered, so the second click meets it still under way. That click
  // must report failure and the provider's count must stay at 1.
  g.fakeProvider().outcome = Outcome::Hold;
  g.Launch();
  ASSERT_TRUE(g.h().Click("Init/SocialLogin/SignInBtn"));
  EXPECT_FALSE(g.h().Click("Init/SocialLogin/SignInBtn"));
  EXPECT_EQ(g.fakeProvider().signInCount, 1);
}

TEST(SignIn, AStoredSuccessWithoutACloudUserOffersTheButton) {
  GameHarness g(Fakes());
  // This launch only provides an app whose preferences can be written and saved; the second launch
  // is the one under test.
  g.Launch();
  g.app().prefs().SetString("LOGIN", "SUCCESS");
  g.app().prefs().Save();
  g.Launch();  // the cloud service has no current user
  EXPECT_TRUE(g.h().IsShown("Init/SocialLogin"));
  // The stored SUCCESS must not start a sign-in by itself either: the provider is called only once
  // the player presses the button.
  EXPECT_EQ(g.fakeProvider().signInCount, 0);
}

TEST(SignIn, AServerAccountWithANullGidIsUpdatedToTheSignedInOne) {
  GameHarness g(Fakes());
  // The stored fuid already equals the signed-in user's id, so the null gid is the only difference
  // and alone has to cause the update.
  g.AddPlayer(g.uid(), "아가씨", g.fakeAuth().user.userId, std::nullopt);
  g.Launch();
  ASSERT_TRUE(g.h().Click("Init/SocialLogin/SignInBtn"));
  ASSERT_TRUE(g.h().WaitForNetwork());

  auto updates = g.Requests("getuser.php", "setFuid");
  ASSERT_EQ(updates.size(), 1u);
  // The gid is the account's email, percent-encoded in the body; the store checked below holds it
  // decoded.
  EXPECT_EQ(updates[0].body, "mode=setFuid&uid=" + g.uid() + "&fuid=" + g.fakeAuth().user.userId +
                                 "&gid=" + engine::PercentEncode(g.fakeAuth().user.email));
  auto player = g.server().store().GetPlayer(g.uid());
  ASSERT_TRUE(player);
  EXPECT_EQ(player->gid, g.fakeAuth().user.email);
  EXPECT_TRUE(g.RunUntilScene("Main", 4));
}

// No player is added to the server, so the boot chain finds none for this uid and opens the form.
// The test then walks one form through local refusals, a refusal by the server and a success, each
// stage starting from the state the last one left.
TEST(SignUp, ANewPlayerSignsUpThroughTheForm) {
  GameHarness g(Fakes());
  g.Launch();
  ASSERT_TRUE(g.h().Click("Init/SocialLogin/SignInBtn"));
  ASSERT_TRUE(g.h().WaitForNetwork());
  ASSERT_TRUE(g.h().IsShown("Init/SignUpBox"));
  EXPECT_EQ(g.Lines("popup").back(), "회원가입 | 아가씨의 서명을 남겨주세요.");

  struct Try {
    bool service, privacy;
    const char* name;
    const char* title;
    const char* message;
  };
  // Each try sets both toggles and the name anew, so none depends on the one before. No box or one
  // box ticked gives the same checkbox message; with both ticked the form moves on to the
  // signature message.
  for (const Try& t :
       {Try{false, false, "이름", "회원가입", "체크박스에 동의를 해주셔야합니다. 아가씨"},
        Try{true, false, "이름", "회원가입", "체크박스에 동의를 해주셔야합니다. 아가씨"},
        Try{true, true, "", "회원가입", "서명란에 서명을 해주셔야합니다. 아가씨"}}) {
    g.h().Find("Init/SignUpBox/ServiceToggle")->GetComponent<engine::Toggle>()->SetIsOn(t.service);
    g.h().Find("Init/SignUpBox/PrivacyToggle")->GetComponent<engine::Toggle>()->SetIsOn(t.privacy);
    g.h().Find("Init/SignUpBox/NameField")->GetComponent<engine::InputField>()->SetText(t.name);
    ASSERT_TRUE(g.h().Click("Init/SignUpBox/SubmitBtn"));
    EXPECT_TRUE(g.h().IsShown("Init/SignUpBox/PopUp"));
    EXPECT_EQ(g.h().TextOf("Init/SignUpBox/PopUp/title"), t.title);
    EXPECT_EQ(g.h().TextOf("Init/SignUpBox/PopUp/content"), t.message);
    // The message is closed after each try, so that the next IsShown check proves a new one was
    // opened.
    ASSERT_TRUE(g.h().Click("Init/SignUpBox/PopUp/ok"));
  }
  // The form turned all these tries down itself, without asking the server.
  EXPECT_TRUE(g.Requests("signup.php").empty());
  // The back key closes the message first; it does not offer to quit over it.
  ASSERT_TRUE(g.h().Click("Init/SignUpBox/SubmitBtn"));
  // The form is still as the third try left it, so submitting again brings its message back.
  ASSERT_TRUE(g.h().IsShown("Init/SignUpBox/PopUp"));
  g.h().PressBack();
  EXPECT_FALSE(g.h().IsShown("Init/SignUpBox/PopUp"));
  EXPECT_FALSE(g.h().IsShown("KeepGoingObject/PopUp/GameEnd"));

  // A refused sign-up leaves the form usable; a name of spaces is a name.
  g.server().SetOverride(server::Override{"signup.php", std::nullopt, 200, "fail"});
  // Both toggles are still on from the last try, so only the name has to change for the form to be
  // sent.
  g.h().Find("Init/SignUpBox/NameField")->GetComponent<engine::InputField>()->SetText("   ");
  ASSERT_TRUE(g.h().Click("Init/SignUpBox/SubmitBtn"));
  // The button is off while the request is out, which keeps a second press from sending a second
  // sign-up; the answer, here a refusal, turns it on again.
  EXPECT_FALSE(ButtonInteractable(g, "Init/SignUpBox/SubmitBtn"));
  ASSERT_TRUE(g.h().WaitForNetwork());
  EXPECT_EQ(g.ErrorLogs(),
            std::vector<std::string>{"회원가입 오류 : " + g.settings().apiBase + "signup.php"});
  EXPECT_TRUE(ButtonInteractable(g, "Init/SignUpBox/SubmitBtn"));

  g.server().ClearOverrides();
  ASSERT_TRUE(g.h().Click("Init/SignUpBox/SubmitBtn"));
  ASSERT_TRUE(g.h().WaitForNetwork());
  auto signUps = g.Requests("signup.php");
  // Two requests in all, the refused one and the accepted one. The three spaces of the name arrive
  // untrimmed, as %20%20%20.
  ASSERT_EQ(signUps.size(), 2u);
  EXPECT_EQ(signUps[1].body, "uid=" + g.uid() + "&fuid=" + g.fakeAuth().user.userId +
                                 "&gid=" + engine::PercentEncode(g.fakeAuth().user.email) +
                                 "&service=velmora&coin=30&last_name=%20%20%20&version=1.0");
  EXPECT_EQ(game::ServerTool::userName, "   ");
  EXPECT_FALSE(g.h().IsShown("Init/SignUpBox"));
  // A new player is neither compared nor version-checked.
  EXPECT_TRUE(g.Requests("init.php").empty());
  EXPECT_TRUE(g.Requests("getuser.php", "setFuid").empty());
  EXPECT_TRUE(g.RunUntilScene("Main", 4));
}

// Each box's document can be read over the form before it is ticked, in the language in force:
// its articles, a heading and a text each; its close button and the back key close it.
TEST(SignUp, TheDocumentsTheBoxesAgreeToCanBeRead) {
  struct Case {
    const char* lang;
    const char* button;
    const char* panel;
    const char* word;
    const char* firstHeading;
  };
  for (const Case& c :
       {Case{"ko", "ServiceRead", "TermsPanel", "terms", "제1조 (목적)"},
        Case{"ko", "PrivacyRead", "PrivacyPanel", "privacy", "1. 수집하는 정보"},
        Case{"en", "ServiceRead", "TermsPanel", "terms", "Article 1 (Purpose)"},
        Case{"en", "PrivacyRead", "PrivacyPanel", "privacy", "1. What is collected"}}) {
    SCOPED_TRACE(std::string(c.lang) + " " + c.word);
    GameHarness g(Fakes());
    g.Launch();
    // The language is set once the game runs and before the panel is opened, as the articles must
    // appear in the language in force.
    game::GameManager::ins->Lang = c.lang;
    ASSERT_TRUE(g.h().Click("Init/SocialLogin/SignInBtn"));
    ASSERT_TRUE(g.h().WaitForNetwork());
    const std::string panel = std::string("Init/") + c.panel;
    ASSERT_TRUE(g.h().Click(std::string("Init/SignUpBox/") + c.button));
    EXPECT_TRUE(g.h().IsShown(panel));
    EXPECT_EQ(g.Lines("panel").back(), c.word);
    const std::string articles = panel + "/List/Content/Article";
    EXPECT_EQ(g.h().TextOf(articles + "1/Heading"), c.firstHeading);
    // Both documents have at least seven articles in either language. The text must exceed 40
    // bytes, not characters: a Korean syllable takes three bytes in UTF-8, so 14 of them (42
    // bytes) are enough.
    for (int i = 1; i <= 7; ++i) {
      EXPECT_FALSE(g.h().TextOf(articles + std::to_string(i) + "/Heading").empty()) << i;
      EXPECT_GT(g.h().TextOf(articles + std::to_string(i) + "/Text").size(), 40u) << i;
    }
    g.h().PressBack();
    EXPECT_FALSE(g.h().IsShown(panel));
    EXPECT_TRUE(g.h().IsShown("Init/SignUpBox"));
    EXPECT_FALSE(g.h().IsShown("KeepGoingObject/PopUp/GameEnd"));
    // Opening the panel a second time shows that the back key left it usable, and lets the close
    // button be tried as well.
    ASSERT_TRUE(g.h().Click(std::string("Init/SignUpBox/") + c.button));
    ASSERT_TRUE(g.h().Click(panel + "/CloseBtn"));
    EXPECT_FALSE(g.h().IsShown(panel));
  }
}

TEST(Push, TheTokenIsRegisteredOnTheWireAndNeverLogged) {
  GameHarness g;
  g.Launch();
  ASSERT_TRUE(g.push().connected);
  // The second token shows that a later delivery is registered too, not just the first after the
  // launch.
  for (const char* token : {"tok-8f3a", "tok-second"}) {
    g.push().DeliverToken(token);
    // A frame runs between the delivery and the wait, so that the game can take up the token and
    // send its request.
    g.h().Step();
    ASSERT_TRUE(g.h().WaitForNetwork());
  }
  g.push().DeliverMessage({"sender-1", {{"url", "https://example.org/secret-page"}}});
  g.h().Step();

  auto registrations = g.Requests("getuser.php", "setToken");
  ASSERT_EQ(registrations.size(), 2u);
  EXPECT_EQ(
      registrations[0].target,
      "/_API/velmora/getuser.php?mode=setToken&service=velmora&uid=" + g.uid() + "&token=tok-8f3a");
  // The last 16 characters are the whole parameter: 6 for "token=" and 10 for "tok-second".
  EXPECT_EQ(registrations[1].target.substr(registrations[1].target.size() - 16),
            "token=tok-second");
  // The log may tell who sent the message and that it had a url, but not the url itself.
  EXPECT_TRUE(g.LogContains("push message from sender-1 with url"));
  // The request carries the token in its query string, so setToken is searched for as well: a
  // logged request target would give the token away.
  for (const std::string secret : {"tok-8f3a", "tok-second", "setToken", "secret-page"})
    EXPECT_FALSE(g.LogContains(secret)) << secret;
  // The uid shows only as a prefix.
  EXPECT_FALSE(g.LogContains(g.uid()));
}

// An offline start shows the network box instead of the loading screen and leaves the push service
// unconnected.
TEST(Push, NoRegistrationWhenTheDeviceStartsOffline) {
  GameHarness::Options options;
  options.reachable = false;
  GameHarness g(options);
  g.Launch();
  EXPECT_TRUE(g.h().IsShown("Init/NetworkPopUp"));
  EXPECT_FALSE(g.h().IsShown("Init/Loading"));
  EXPECT_FALSE(g.push().connected);
  // A token that arrives all the same must not be registered; the frames and the wait give a wrong
  // request the chance to appear.
  g.push().DeliverToken("tok-late");
  g.h().Frames(3);
  ASSERT_TRUE(g.h().WaitForNetwork());
  EXPECT_TRUE(g.Requests("getuser.php", "setToken").empty());
}

}  // namespace
