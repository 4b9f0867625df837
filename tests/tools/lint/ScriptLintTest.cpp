// The linter's verdict on scripts, one table row per malformed case.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tools/lint/ContentLint.h"
#include "tools/lint/ScriptLint.h"

namespace {

using lint::Issue;
using lint::LintContext;
using lint::Severity;

// A small episode: what its bundles hold and two puppets.
LintContext Episode() {
  LintContext ctx;
  ctx.story = "main";
  // ill_1_1 stands among the backgrounds because an illustration is looked up in the background
  // bundle as well as in the gallery.
  ctx.assets.backgrounds = std::set<std::string>{"bg_hall", "ill_1_1"};
  ctx.assets.subImages = std::set<std::string>{"sub_letter"};
  ctx.assets.music = std::set<std::string>{"bgm_manor"};
  ctx.assets.effects = std::set<std::string>{"se_door"};
  // The first set holds the motions, the second the parameters. 캐릭터@A_2 needs motion "2", while
  // 의상@A_2 needs the parameter "A_2_p".
  ctx.puppets["A"] = {{"1", "2"}, {"A_1_p", "A_2_p", "A_1_h"}};
  ctx.puppets["B"] = {{"1"}, {"B_1_p", "B_2_p"}};
  ctx.puppets["W"] = {{"1", "2"}, {}};
  // With this set, a puppet absent from the map is an error, as 캐릭터@C_1 is in the table below.
  ctx.puppetsKnown = true;
  // ill_1_2 is in the gallery but in no bundle, and bg_hall is the reverse. Each can therefore
  // fail exactly one of the two illustration checks; adding either name to the other set would
  // break a table row.
  ctx.galleryIllustrations = std::set<std::string>{"ill_1_1", "ill_1_2"};
  return ctx;
}

// Drops the warnings, so a test that counts errors is not disturbed by them. The default argument
// builds a new Episode() on each call, so a test may change its own context without affecting
// others.
std::vector<Issue> Errors(const std::string& script, const LintContext& ctx = Episode()) {
  std::vector<Issue> errors;
  for (const Issue& i : lint::LintScript(script, ctx)) {
    if (i.severity == Severity::Error) errors.push_back(i);
  }
  return errors;
}

// Checks the unfiltered result, so the script may not draw even a warning. That is why it ends
// without a line feed, which would draw one, while the blank line in the middle is accepted. It
// also holds the forms that look incomplete but are valid: 캐릭터@99 has no "_", and 체포@ has nothing
// after the "@".
TEST(ScriptLint, ScriptWithEveryKindOfLineIsClean) {
  const std::string script =
      "배경음악@bgm_manor\n배경@bg_hall\n장소@현관 홀\n효과음@se_door\n사운드@se_door\n"
      "조연@sub_letter\n이미지@sub_letter\n캐릭터@A_2\n의상@A_2\n[지석]어서 오십시오, 허허 "
      "아가씨.\n"
      "[나]안녕하세요.\n문이 열렸다.\n\n질문@\n답@하나\n캐릭터@B_1\n의상@B_2\n[하늘]네!\n답@둘\n"
      "질문끝@\n일러스트@ill_1_1\n캐릭터@W_2\n의상@B_1\n캐릭터@99\n체포@";
  EXPECT_TRUE(lint::LintScript(script, Episode()).empty());
}

// One row of the table: a script with a single fault, and the line, counted from 1, on which the
// linter must report it.
struct Case {
  const char* what;
  std::string script;
  int line;
  const char* message;  // a part of the error's text
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Failures then show the row's description instead of the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.what;
}

class Malformed : public testing::TestWithParam<Case> {};

// Asks for exactly one error, so a fault must not set off a second one further down. With
// "배경@bg_hall\r\n[나]응", for example, the carriage return is reported, but the name before it is
// not reported as missing as well.
TEST_P(Malformed, IsReportedOnItsLine) {
  const Case& c = GetParam();
  const std::vector<Issue> errors = Errors(c.script);
  // Stops the test on a wrong count, because the checks below read errors[0]. The message is built
  // in just that case, when the list may be empty, hence the test before the index.
  ASSERT_EQ(errors.size(), 1u) << c.what << ": " << (errors.empty() ? "" : errors[0].message);
  EXPECT_EQ(errors[0].line, c.line) << c.what;
  EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].message;
}

INSTANTIATE_TEST_SUITE_P(
    ScriptLint, Malformed,
    testing::Values(
        Case{"speaker without ]", "문이 열렸다.\n[지석 어서 오십시오", 2, "without \"]\""},
        Case{"puppet without _", "캐릭터@A2", 1, "puppet payload without \"_\""},
        Case{"costume without _", "캐릭터@A_1\n의상@A2", 2, "costume payload without \"_\""},
        Case{"question without its end", "질문@\n답@하나\n[나]응", 1, "without \"질문끝@\""},
        Case{"six answers", "질문@\n답@1\n답@2\n답@3\n답@4\n답@5\n답@6\n질문끝@", 1,
             "more than five answers"},
        Case{"answer outside a question", "답@하나", 1, "answer outside a question"},
        Case{"question end outside a question", "질문끝@", 1, "outside a question"},
        Case{"first answer not directly after the question", "질문@\n[나]음\n답@하나\n질문끝@", 2,
             "directly after"},
        Case{"nested question", "질문@\n답@하나\n질문@\n답@둘\n질문끝@", 3, "do not nest"},
        Case{"missing background", "배경@bg_garden", 1,
             "\"bg_garden\" is not in the episode's background bundle"},
        Case{"background in other case", "배경@BG_HALL", 1, "(it has \"bg_hall\")"},
        Case{"missing illustration", "일러스트@ill_1_2", 1, "background bundle"},
        Case{"illustration not in the gallery", "일러스트@bg_hall", 1,
             "not in the route's gallery"},
        Case{"missing sub image", "이미지@sub_key", 1, "subimg bundle"},
        Case{"missing supporting cast", "조연@sub_maid", 1, "subimg bundle"},
        // The game skips one text unit of the third character: half of 😀, so the name it looks
        // for starts with a replacement character.
        Case{"supporting cast after a two-unit character", "조연😀sub_letter", 1,
             "\"\xEF\xBF\xBDsub_letter\" is not in the episode's subimg bundle"},
        Case{"missing music", "배경음악@bgm_rain", 1, "backsound bundle"},
        Case{"missing effect", "효과음@se_bell", 1, "effectsound bundle"},
        Case{"missing effect (synonym)", "사운드@se_bell", 1, "effectsound bundle"},
        Case{"missing motion", "캐릭터@A_7", 1, "puppet A has no motion \"7\""},
        Case{"missing built-in motion", "캐릭터@W_9", 1, "puppet W has no motion \"9\""},
        Case{"unknown puppet", "캐릭터@Z_1", 1, "unknown puppet \"Z\""},
        Case{"character puppet not built", "캐릭터@C_1", 1, "no puppet \"C\""},
        Case{"missing costume", "캐릭터@A_1\n의상@A_5", 2, "no parameter A_5_p"},
        Case{"costume of another puppet", "캐릭터@A_1\n의상@B_2", 2, "goes to puppet A"},
        Case{"empty asset name", "배경@", 1, "empty asset name"},
        Case{"carriage return", "배경@bg_hall\r\n[나]응", 1, "carriage return"}),
    [](const testing::TestParamInfo<Case>& info) { return "Case" + std::to_string(info.index); });

TEST(ScriptLint, CostumeOneIsTheOwnOutfitAndNeedsNoParameter) {
  EXPECT_TRUE(Errors("캐릭터@B_1\n의상@B_1").empty());
}

TEST(ScriptLint, LowerCaseCostumeIsFoundByItsUpperCaseForm) {
  LintContext ctx = Episode();
  // Raised as a whole, a_2_p becomes A_2_P. Episode() only has A_2_p with a small p, so the
  // parameter is added to this test's own context.
  ctx.puppets["A"].parameters.insert("A_2_P");
  EXPECT_TRUE(Errors("캐릭터@A_1\n의상@a_2", ctx).empty());
}

// An empty context means that nothing is known about the assets, not that there are none. The same
// 캐릭터@C_3 would be an error under Episode(), where the puppets are known.
TEST(ScriptLint, UnknownBundlesAndPuppetsAreNotChecked) {
  EXPECT_TRUE(Errors("배경@anything\n캐릭터@C_3\n의상@C_9", LintContext{}).empty());
}

TEST(ScriptLint, WarningsDoNotCountAsErrors) {
  // A sub-image line whose third character is not "@", a misspelt command, a trailing line feed.
  const std::vector<Issue> issues = lint::LintScript("조연!sub_letter\n효과@se_door\n", Episode());
  // The script has two lines of text, and the line feed after the second opens an empty third one,
  // which gets its own warning. The count is asserted first because the checks below index up to
  // issues[2].
  ASSERT_EQ(issues.size(), 3u);
  for (const Issue& i : issues) EXPECT_EQ(i.severity, Severity::Warning) << i.message;
  EXPECT_EQ(issues[0].line, 1);
  EXPECT_EQ(issues[1].line, 2);
  EXPECT_EQ(issues[2].line, 3);
}

TEST(ScriptLint, NarrationThatStartsLikeACommandIsAMisspeltCommand) {
  struct Row {
    const char* line;
    bool warned;
  };
  for (const Row& r : {Row{"효과@se_door", true},         // the start of "효과음@"
                       Row{"배경 @bg_hall", true},        // a command word, a blank before "@"
                       Row{"질문 끝@", true},             // a command word, then more
                       Row{"일러@ill_1_1", true},         // the start of "일러스트@"
                       Row{"이@ 그렇구나", false},        // one syllable says no command
                       Row{"메일@주소로 보냈다", false},  // no command word at all
                       Row{"효과가 좋았다", false}}) {    // no "@"
    bool warned = false;
    // Looks for the message rather than counting issues, so another kind of warning on the same
    // line cannot pass for this one.
    for (const Issue& i : lint::LintScript(r.line, Episode()))
      warned = warned || i.message.find("misspelt command") != std::string::npos;
    EXPECT_EQ(warned, r.warned) << r.line;
  }
}

// The folder is made of the first letter of the story, the route and the episode:
// scripts/side/4/3.en.test.txt gives "s-4-3", language "en", tester true. The prologue is the
// exception and leaves out its numbers. In "3.test.txt" the middle part marks a tester script and
// is not taken as a language, which stays empty.
TEST(ScriptPlace, PathsGiveTheRequestAndTheAssetFolder) {
  struct Row {
    const char* path;
    const char* folder;
    const char* language;
    bool tester;
  };
  for (const Row& r : {Row{"scripts/prologue/0/0.txt", "prologue", "", false},
                       Row{"scripts/main/2/5.txt", "m-2-5", "", false},
                       Row{"scripts/main/1/1.en.txt", "m-1-1", "en", false},
                       Row{"scripts/side/2/3.test.txt", "s-2-3", "", true},
                       Row{"scripts/side/4/3.en.test.txt", "s-4-3", "en", true}}) {
    const auto place = lint::PlaceOfScript(r.path);
    // Ends the test here when there is no place, since the next lines dereference it.
    ASSERT_TRUE(place) << r.path;
    EXPECT_EQ(place->folder, r.folder) << r.path;
    EXPECT_EQ(place->language, r.language) << r.path;
    EXPECT_EQ(place->tester, r.tester) << r.path;
  }
  // Each path breaks one rule: an episode that is no number, an unknown story, a wrong extension,
  // no leading "scripts/", then a route and an episode out of range.
  for (const char* bad :
       {"scripts/main/1/x.txt", "scripts/extra/1/1.txt", "scripts/main/1/1.json", "main/1/1.txt",
        "scripts/main/6/1.txt", "scripts/side/1/10000.txt"}) {  // past the last route, episode
    EXPECT_FALSE(lint::PlaceOfScript(bad)) << bad;
  }
}

}  // namespace
