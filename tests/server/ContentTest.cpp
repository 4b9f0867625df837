// Loading the content folder: malformed data files stop the server with a useful message,
// and scripts are found by story, route, episode, language and tester variant.
#include <httplib.h>

#include <gtest/gtest.h>

#include "server/Content.h"
#include "tests/server/ServerTestSupport.h"

namespace server::test {
namespace {

// One broken data file, put into an otherwise valid content folder, and what the start must say
// about it.
struct BadFile {
  const char* file;
  const char* text;
  const char* message;  // part of the error
};

TEST(Content, MalformedDataFileStopsTheStart) {
  // Covers syntax, value ranges, duplicates, types and names. In gallery.json, for example, the
  // key 7 lies outside the characters 1 to 5.
  const BadFile cases[] = {
      {"episodes.json", "[{", "episodes.json: is not valid JSON"},
      {"episodes.json", R"([{"story":"bonus","character":1,"episode":1}])",
       "must be prologue, main or side"},
      {"episodes.json", R"([{"story":"main","character":9,"episode":1}])", "\"character\""},
      {"episodes.json",
       R"([{"story":"main","character":1,"episode":1},{"story":"main","character":1,"episode":1}])",
       "listed twice"},
      {"gallery.json", R"({"7":[]})", "must be 1 to 5"},
      {"myvell.json", R"({"1":{"clothes":[{"item":"A_2_p","price":"x"}]}})", "\"price\""},
      {"myvell.json", R"({"1":{"background":[]}})", "backgrounds belong to character 0"},
      {"myvell.json", R"({"1":{"clothes":[{"item":"A_2_p","name":{"en":7}}]}})", "\"name\".en"},
      {"settings.json", R"({"update":"1.2.3"})", "decimal number"},
      {"languages.json", R"({"state":"ko"})", "must be a JSON array"},
      {"admin.json", R"({"blocked":[5]})", "not a uid"},
      {"news.json", R"([{"note":"../x.png"}])", "bad picture name"},
  };
  for (const BadFile& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.text);
    // A new folder per case keeps one broken file from affecting the next.
    TempDir dir;
    WriteTestContent(dir);
    // Overwrites one file of the good content, so c.text is the only reason for the start to fail.
    dir.Write(std::string("data/") + c.file, c.text);
    Config config;
    config.contentDir = dir.path().string();
    config.dbPath = (dir.path() / "db.sqlite").string();
    Server srv(config);
    EXPECT_FALSE(srv.Start());
    // Checked apart from the message, since most of the fragments do not name the file.
    EXPECT_NE(srv.Error().find(c.file), std::string::npos) << srv.Error();
    EXPECT_NE(srv.Error().find(c.message), std::string::npos) << srv.Error();
  }
}

// Missing data files are no error: languages come out empty, the update version falls back to 1.0,
// and news gets the same word as when hidden.
TEST(Content, EmptyFolderServesAnEmptyGame) {
  TempDir dir;
  Config config;
  config.contentDir = dir.path().string();
  config.dbPath = (dir.path() / "db.sqlite").string();
  Server srv(config);
  ASSERT_TRUE(srv.Start()) << srv.Error();
  httplib::Client client("127.0.0.1", srv.Port());
  EXPECT_EQ(client.Get("/_API/velmora/init.php")->body, R"({"lang":[],"update":"1.0"})");
  EXPECT_EQ(client.Get("/_API/velmora/get_script_test.php?mode=getNews")->body, "없다");
}

// Language goes before the tester variant: for episode 5 a tester asking for en gets "en", not "ko
// test". With ja, which has no script, the tester gets "ko test" and others "ko". Episode 7 has
// nothing but a tester script, so a player finds none.
TEST(Content, ScriptVariantsAreChosenInOrder) {
  TempDir dir;
  dir.Write("scripts/main/2/5.txt", "ko");
  dir.Write("scripts/main/2/5.en.txt", "en");
  dir.Write("scripts/main/2/5.test.txt", "ko test");
  dir.Write("scripts/main/2/6.txt", "ko only");
  dir.Write("scripts/main/2/7.en.test.txt", "en test only");
  struct Case {
    int ep;
    const char* lang;
    bool tester;
    const char* text;  // nullptr: no script
  };
  const Case cases[] = {
      {5, "", false, "ko"},       {5, "en", false, "en"},          {5, "", true, "ko test"},
      {5, "en", true, "en"},      {5, "ja", false, "ko"},          {5, "ja", true, "ko test"},
      {6, "en", true, "ko only"}, {7, "en", true, "en test only"}, {7, "en", false, nullptr},
      {8, "", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ep) + " " + c.lang + (c.tester ? " tester" : ""));
    auto text = FindScript(dir.path().string(), "main", 2, c.ep, c.lang, c.tester);
    if (c.text == nullptr) {
      EXPECT_FALSE(text.has_value());
    } else {
      // value_or turns a missing script into a readable mismatch instead of reading an empty
      // optional.
      EXPECT_EQ(text.value_or("(none)"), c.text);
    }
  }
}

}  // namespace
}  // namespace server::test
