// Malformed and hostile requests get a clear refusal and leave every player's data as it was.
#include <filesystem>

#include <gtest/gtest.h>

#include "tests/server/ServerTestSupport.h"

namespace server::test {
namespace {

// One row of a request table: a label, the request, and the exact status and body it must get
// back. Get and Post build the rows, with Spend, Save and Rename supplying the usual forms. The
// tests walk a table in order against one running server, so whatever a row leaves behind is there
// for the rows after it and for the checks at the end.
struct Hostile {
  const char* what;
  std::string target;
  Form form;  // POST when not empty
  int status;
  std::string reply;
};

// The defaults describe how the game endpoints refuse: status 200 with the body "fail". Rows about
// file paths pass 400 or 404 with their own text, so the body has to be checked as well as the
// status.
Hostile Get(const char* what, std::string target, int status = 200, std::string reply = "fail") {
  return {what, std::move(target), {}, status, std::move(reply)};
}
// The status is fixed at 200, so a case that expects another one cannot be built here. The form
// must hold at least one field, because the loops send a row with an empty form as a GET.
Hostile Post(const char* what, std::string target, Form form, std::string reply = "fail") {
  return {what, std::move(target), std::move(form), 200, std::move(reply)};
}

// The amount is a string so that values no integer could carry, such as "1e3", "" or twenty nines,
// go out exactly as written.
Form Spend(const std::string& coin, const std::string& uid = "p1") {
  return {{"mode", "consume_coin"}, {"uid", uid}, {"service", "velmora"}, {"coin", coin}};
}

// Starts from a complete save into slot 0 and alters a single field, so a refusal can be put down
// to that field. Save("slotIndex", "99") replaces the "0", while Save("lang", "en'; --") finds no
// such field and adds it.
Form Save(const std::string& field, const std::string& value) {
  Form form = {{"mode", "insert"}, {"uid", "p1"},         {"story", "main"},  {"ch", "1"},
               {"ep", "1"},        {"location", "3"},     {"slotIndex", "0"}, {"chName", "지석"},
               {"curPlace", "홀"}, {"curScript", "안녕"}, {"curBg", ""},      {"curSound", ""},
               {"curSub", ""},     {"curCh", ""},         {"curClothes", ""}};
  bool found = false;
  for (auto& [name, v] : form) {
    if (name == field) {
      v = value;
      found = true;
    }
  }
  // Without this, a field missing from the base form would be dropped silently and the row would
  // send an ordinary, acceptable save.
  if (!found) form.emplace_back(field, value);
  return form;
}

Form Rename(const std::string& name) {
  return {{"mode", "changeName"}, {"uid", "p1"}, {"service", "velmora"}, {"last_name", name}};
}

// Used both by the row that submits the name and by the final check of the stored one, so the two
// compare the same bytes.
const std::string kSqlName = "Robert'); DROP TABLE players;--";

// Two rows are meant to succeed: the SQL name, answered with the name itself, and the SQL stage
// text, answered "ok". The accepted rename stands before the refused ones, which lets the stored
// name show afterwards that none of those took effect. The bad UTF-8 rows differ in kind: FF and
// FE never occur in UTF-8, while C3 opens a two-byte sequence that 28 cannot continue. Twenty
// nines exceed even an unsigned 64-bit integer, whose largest value has twenty digits but starts
// with 18.
std::vector<Hostile> Cases() {
  return {
      Get("SQL in the uid of a read", "getuser.php?uid=p1'%20OR%20'1'='1&service=velmora"),
      Get("SQL in the uid of the balance",
          "getuser.php?mode=getCoinInfo&uid=p1;DROP%20TABLE%20players&service=velmora"),
      Post("SQL in the uid of a spend", "update_coin.php", Spend("1", "p1' --")),
      Get("empty uid", "getuser.php?mode=getCoinInfo&uid=&service=velmora"),
      Get("missing uid", "getuser.php?mode=getCoinInfo&service=velmora"),
      Get("huge uid",
          "getuser.php?mode=getCoinInfo&uid=" + std::string(300, 'u') + "&service=velmora"),
      Post("SQL in a name is kept as text", "getuser.php", Rename(kSqlName), kSqlName),
      Post("line break in a name", "getuser.php", Rename("a\nb")),
      Post("name that is not UTF-8", "getuser.php", Rename("\xFF\xFE")),
      Post("name of 41 characters", "getuser.php", Rename(std::string(41, 'n'))),
      Post("empty name", "getuser.php", Rename("")),
      Post("sign-up with a fortune", "signup.php",
           {{"uid", "rich"},
            {"fuid", "f"},
            {"gid", "g"},
            {"service", "velmora"},
            {"coin", "1000000"},
            {"last_name", "부자"},
            {"version", "1.0"}}),
      Post("sign-up with a negative balance", "signup.php",
           {{"uid", "poor"},
            {"fuid", "f"},
            {"gid", "g"},
            {"service", "velmora"},
            {"coin", "-1"},
            {"last_name", "빈"},
            {"version", "1.0"}}),
      Post("negative spend", "update_coin.php", Spend("-5")),
      Post("zero spend", "update_coin.php", Spend("0")),
      Post("spend in exponent form", "update_coin.php", Spend("1e3")),
      Post("spend past 64 bits", "update_coin.php", Spend("99999999999999999999")),
      Post("empty spend", "update_coin.php", Spend("")),
      Post("SQL in a spend", "update_coin.php", Spend("4 OR 1=1")),
      Post("SQL in the slot index", "set_proceed.php", Save("slotIndex", "0 OR 1=1")),
      Post("slot index past the slots", "set_proceed.php", Save("slotIndex", "99")),
      Post("SQL in the line", "set_proceed.php", Save("location", "1; DROP TABLE saves")),
      Post("SQL in the route", "set_proceed.php", Save("ch", "1'")),
      Post("SQL in the story kind", "set_proceed.php", Save("story", "main' --")),
      Post("stage text that is not UTF-8", "set_proceed.php", Save("curScript", "\xC3\x28")),
      Post("huge stage text", "set_proceed.php", Save("curScript", std::string(5000, 'x'))),
      Post("malformed language", "set_proceed.php", Save("lang", "en'; --")),
      Post("SQL in stage texts is kept as text", "set_proceed.php",
           Save("curScript", "'); DELETE FROM saves; --"), "ok"),
      Get("SQL in a slot read",
          "set_proceed.php?mode=getStoryInfo&uid=p1&slotIndex=-1%20UNION%20SELECT"),
      Get("SQL in a gallery route", "getuser.php?mode=a_getGallery&uid=p1&ch=1%20OR%201=1"),
      Get("gallery route 0", "getuser.php?mode=a_getGallery&uid=p1&ch=0"),
      Get("SQL in a category", "get_myvell.php?mode=get_info&ch=1&category=clothes'%20OR%201=1"),
      Get("route that is not a number",
          "get_myvell.php?mode=get_myvell&ch=abc&category=clothes&uid=p1"),
      Post("SQL in an item", "get_myvell.php",
           {{"mode", "set_myvell"},
            {"uid", "p1"},
            {"ch", "1"},
            {"category", "clothes"},
            {"item", "A_2_p'; --"},
            {"price", "10"}}),
      Post("SQL in an episode to open", "update_coin.php",
           {{"mode", "set_userOpenStory"},
            {"uid", "p1"},
            {"service", "velmora"},
            {"story", "main"},
            {"ch", "1"},
            {"ep", "2 OR 1=1"},
            {"lang", "ko"}}),
      Get("path in a story kind", "get_script.php?&story=../../data&character=0&episode=0"),
      Get("path in an episode", "get_script.php?&story=main&character=1&episode=../1"),
      Get("path in a language",
          "get_script.php?mode=get_global&story=main&character=1&episode=1&lang=../../x"),
      Get("unknown save mode", "set_proceed.php?mode=drop&uid=p1"),
      Get("unknown coin mode", "update_coin.php?mode=give_coin&uid=p1&coin=100"),
      Get("unknown wardrobe mode", "get_myvell.php?mode=free&uid=p1&ch=1&category=clothes"),
      Get("unknown config mode", "get_config.php?mode=reset"),
      Get("dot-dot out of the asset tree", "/starwick/admin/velmora/../secret.txt", 400,
          "bad path"),
      Get("encoded dot-dot", "/starwick/admin/velmora/%2e%2e/secret.txt", 400, "bad path"),
      Get("encoded dot-dot deeper", "/starwick/admin/velmora/assets/%2E%2E/%2e%2e/secret.txt", 400,
          "bad path"),
      Get("encoded slash", "/starwick/admin/velmora/..%2fsecret.txt", 400, "bad path"),
      Get("encoded backslash", "/quenwick/free_img/..%5csecret.txt", 400, "bad path"),
      Get("empty segment", "/starwick/admin/velmora/assets//puppet_new/a", 400, "bad path"),
      Get("NUL byte", "/starwick/admin/velmora/assets/puppet_new/a%00.png", 400, "bad path"),
      Get("link out of the asset tree", "/starwick/admin/velmora/out/secret.txt", 400, "bad path"),
      Get("dot-dot out of the game API", "/_API/velmora/../../secret.txt", 404, "not found"),
  };
}

// Holds no state of its own; each test builds its own TestServer for the backend it is given, so
// nothing carries over between tests or backends.
class HostileInput : public ::testing::TestWithParam<Backend> {};

TEST_P(HostileInput, RefusedWithDataIntact) {
  // One server takes the whole table, so the checks after the loop cover the combined effect of
  // all rows.
  TestServer srv(GetParam());
  srv.SignUp("p1");
  // No row names p2, so any change to this player means a request reached data beyond the uid it
  // gave.
  srv.SignUp("p2", "다른 사람");
  // Gives the row asking for out/secret.txt a real link to follow; without it that row would only
  // probe a path that does not exist. The asset directory must already be there, or this call
  // throws.
  std::filesystem::create_directory_symlink(srv.dir().path(), srv.dir().path() / "asset" / "out");
  // Taken by value before the first hostile request, so later changes in the store cannot alter
  // it. The sign-up above is what makes the dereference valid.
  Player before = *srv.server().store().GetPlayer("p2");

  for (const Hostile& h : Cases()) {
    // All rows share the same two expectations, so a failure can be matched to its row only
    // through this label.
    SCOPED_TRACE(h.what);
    HttpResult r = h.form.empty() ? srv.Get(h.target) : srv.Post(h.target, h.form);
    // EXPECT rather than ASSERT, so one wrong answer does not hide the results of the remaining
    // rows.
    EXPECT_EQ(r.status, h.status);
    EXPECT_EQ(r.body, h.reply);
  }

  // Nothing was spent, created or dropped; the texts were stored as they came.
  EXPECT_EQ(srv.Get("getuser.php?mode=getCoinInfo&uid=p1&service=velmora").body, "30");
  // A refusal alone would not show that the account with 1000000 coins was never created; reading
  // it back does.
  EXPECT_EQ(srv.Get("getuser.php?uid=rich&service=velmora").body, "fail");
  // Four refused renames followed the accepted one, so this shows both that the quotes and
  // semicolons survived and that none of the four replaced the name.
  EXPECT_EQ(srv.server().store().GetPlayer("p1")->lastName, kSqlName);
  Player after = *srv.server().store().GetPlayer("p2");
  EXPECT_EQ(after.lastName, before.lastName);
  EXPECT_EQ(after.coins, before.coins);
  auto saves = srv.server().store().ListSaves("p1");
  // The one save comes from the row answered "ok". More would mean that a refused save was
  // written, none that the accepted one was lost. It must be an ASSERT because the next line
  // indexes the list.
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].curScript, "'); DELETE FROM saves; --");
  // p2 never saved anything, so a save appearing here would have been written under the wrong
  // player.
  EXPECT_EQ(srv.Get("set_proceed.php?mode=countCheck&uid=p2").body, "noData");
  // An empty list shows that the refused purchase of "A_2_p'; --" left no item behind.
  EXPECT_EQ(srv.Get("get_myvell.php?mode=get_myvell&ch=1&category=clothes&uid=p1").body,
            R"({"data":[]})");
  // The hostile row asked for episode "2 OR 1=1". A parser that stopped at the first non-digit
  // would have read 2 and opened this episode.
  EXPECT_EQ(srv.Get("getuser.php?mode=getOpenStory&uid=p1&story=main&ch=1&ep=2").body, "false");
}

TEST_P(HostileInput, BlockedUidIsRefusedByEveryPlayerMode) {
  TestServer srv(GetParam());
  srv.SignUp("p1");
  // A player who was blocked after signing up.
  ASSERT_TRUE(srv.server().store().AddToList(UidList::Blocked, "p1"));
  // These rows carry ordinary values instead of malformed ones, so that the block is what gets
  // refused: Spend("1"), for instance, asks for one coin out of 30. Save("mode", "insert") sets
  // the field to the value it already has and so yields the plain save form. A new endpoint that
  // takes a uid needs a row here to be covered.
  const std::vector<Hostile> modes = {
      Get("user read", "getuser.php?uid=p1&service=velmora"),
      Get("balance", "getuser.php?mode=getCoinInfo&uid=p1&service=velmora"),
      Get("push token", "getuser.php?mode=setToken&service=velmora&uid=p1&token=t"),
      Get("opened episode", "getuser.php?mode=getOpenStory&uid=p1&story=main&ch=1&ep=1"),
      Get("gallery", "getuser.php?mode=a_getGallery&uid=p1&ch=1"),
      Post("version log", "getuser.php",
           {{"uid", "p1"}, {"mode", "updateVersion"}, {"service", "velmora"}, {"version", "2"}}),
      Post("account update", "getuser.php",
           {{"mode", "setFuid"}, {"uid", "p1"}, {"fuid", "x"}, {"gid", "y"}}),
      Post("name change", "getuser.php", Rename("새")),
      Post("sign-up", "signup.php",
           {{"uid", "p1"},
            {"fuid", "f"},
            {"gid", "g"},
            {"service", "velmora"},
            {"coin", "30"},
            {"last_name", "새"},
            {"version", "1.0"}}),
      Get("episode list", "a_get_story.php?story=main&character=1&uid=p1"),
      Get("slot list", "set_proceed.php?mode=countCheck&uid=p1"),
      Get("slot count", "set_proceed.php?mode=userSlotCheck&uid=p1"),
      Get("slot in use", "set_proceed.php?mode=slotIndexCheck&uid=p1&slotIndex=0"),
      Get("slot record", "set_proceed.php?mode=getStoryInfo&uid=p1&slotIndex=0"),
      Post("save", "set_proceed.php", Save("mode", "insert")),
      Post("overwrite", "update_proceed.php", Save("mode", "update")),
      Post("gallery unlock", "set_proceed.php",
           {{"mode", "setGallery"},
            {"uid", "p1"},
            {"service", "velmora"},
            {"illustration", "ill_1_1"},
            {"ch", "1"}}),
      Post("spend", "update_coin.php", Spend("1")),
      Get("slot purchase", "update_coin.php?mode=set_slot&uid=p1&service=velmora"),
      Post("open an episode", "update_coin.php",
           {{"mode", "set_userOpenStory"},
            {"uid", "p1"},
            {"service", "velmora"},
            {"story", "main"},
            {"ch", "1"},
            {"ep", "2"},
            {"lang", "ko"}}),
      Get("rewarded apps", "update_coin.php?mode=check_app_installed&uid=p1"),
      Post("reward", "update_coin.php",
           {{"mode", "free_app_install"}, {"uid", "p1"}, {"item", "twitter"}}),
      Get("owned items", "get_myvell.php?mode=get_myvell&ch=1&category=clothes&uid=p1"),
      Post("purchase", "get_myvell.php",
           {{"mode", "set_myvell"},
            {"uid", "p1"},
            {"ch", "1"},
            {"category", "clothes"},
            {"item", "A_2_p"},
            {"price", "10"}}),
  };
  // Only the body is compared here; the status stored in the rows is not looked at.
  for (const Hostile& h : modes) {
    SCOPED_TRACE(h.what);
    HttpResult r = h.form.empty() ? srv.Get(h.target) : srv.Post(h.target, h.form);
    EXPECT_EQ(r.body, "fail");
  }
  // Still the same player: once unblocked, the balance is untouched.
  ASSERT_TRUE(srv.server().store().RemoveFromList(UidList::Blocked, "p1"));
  // Reading the balance is itself one of the refused modes, so the player has to be unblocked
  // first. A result of 30 means that neither the spend nor the purchases took coins.
  EXPECT_EQ(srv.Get("getuser.php?mode=getCoinInfo&uid=p1&service=velmora").body, "30");
  // The slot purchase among the rows would have raised this count to 3.
  EXPECT_EQ(srv.Get("set_proceed.php?mode=userSlotCheck&uid=p1").body, "2");
}

// TEST_P only defines the tests; this line makes them run, once for each backend, with BackendName
// supplying the suffix that tells the runs apart in the output.
INSTANTIATE_TEST_SUITE_P(Backends, HostileInput, kBothBackends, BackendName);

}  // namespace
}  // namespace server::test
