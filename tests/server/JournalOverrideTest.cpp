// The journal keeps the wire as it was; overrides replace replies per path and per mode.
#include <gtest/gtest.h>

#include "tests/server/ServerTestSupport.h"

namespace server::test {
namespace {

// Each request is answered before the next is sent, so the index into Entries() follows the order
// of the calls here. Targets without a leading slash get the "/_API/velmora/" prefix in
// TestServer, which is why the expected targets are longer than the ones written.
TEST(Journal, RecordsRawQueryAndFormInArrivalOrder) {
  TestServer srv;
  srv.Get("get_script.php?&story=main&character=1&episode=1");
  srv.Get("getuser.php?mode=getCoinInfo&uid=a%20b&service=velmora");
  // The body is written by hand because Post would encode the space as %20; only PostRaw can put a
  // '+' on the wire.
  srv.PostRaw("get_config.php", "uid=p1&mode=error&service=velmora&error_log=CheckAdmin+Fail%21");
  srv.Get("/starwick/admin/velmora/assets/puppet_new/a");

  auto entries = srv.server().journal().Entries();
  // ASSERT rather than EXPECT: the indexing below would run past the end of a shorter list.
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].method, "GET");
  EXPECT_EQ(entries[0].target, "/_API/velmora/get_script.php?&story=main&character=1&episode=1");
  EXPECT_EQ(entries[0].query, "&story=main&character=1&episode=1");
  EXPECT_EQ(entries[1].target,
            "/_API/velmora/getuser.php?mode=getCoinInfo&uid=a%20b&service=velmora");
  EXPECT_EQ(entries[1].mode, "getCoinInfo");
  EXPECT_EQ(entries[2].method, "POST");
  EXPECT_EQ(entries[2].path, "/_API/velmora/get_config.php");
  EXPECT_EQ(entries[2].query, "");
  EXPECT_EQ(entries[2].body, "uid=p1&mode=error&service=velmora&error_log=CheckAdmin+Fail%21");
  // For a POST the mode comes from the form body, since the query is empty here.
  EXPECT_EQ(entries[2].mode, "error");
  EXPECT_EQ(entries[3].path, "/starwick/admin/velmora/assets/puppet_new/a");

  // The form was decoded for the server's own use.
  auto logs = srv.server().store().ErrorLogs();
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0].text, "CheckAdmin Fail!");

  const Journal& journal = srv.server().journal();
  // Lookups take a name relative to the API base as well as the full path, as the next two calls
  // show.
  EXPECT_EQ(journal.Count("get_config.php"), 1u);
  EXPECT_EQ(journal.FindMode("/_API/velmora/getuser.php", "getCoinInfo").size(), 1u);
  EXPECT_TRUE(journal.FindMode("getuser.php", "setToken").empty());
  EXPECT_EQ(journal.Last("getuser.php")->query, "mode=getCoinInfo&uid=a%20b&service=velmora");
}

// The steps share one server and one player with 30 coins, so the balances checked at the end
// depend on every spend before them.
TEST(Overrides, ReplaceRepliesPerPathAndPerMode) {
  TestServer srv;
  srv.SignUp("p1");
  Server& s = srv.server();
  const std::string balance = "getuser.php?mode=getCoinInfo&uid=p1&service=velmora";
  const std::string read = "getuser.php?uid=p1&service=velmora";

  s.SetOverride("getuser.php", std::string("getCoinInfo"), 500, "boom");
  EXPECT_EQ(srv.Get(balance).status, 500);
  EXPECT_EQ(srv.Get(balance).body, "boom");
  EXPECT_NE(srv.Get(read).body, "boom");  // another mode of the same path is untouched

  // The full path addresses the same endpoint as the short name above, and no mode means the reply
  // also covers requests without a mode.
  s.SetOverride("/_API/velmora/getuser.php", std::nullopt, 200, "fail");
  EXPECT_EQ(srv.Get(read).body, "fail");
  EXPECT_EQ(srv.Get(balance).body, "boom");  // the mode's own override wins
  EXPECT_EQ(srv.Get("init.php").status, 200);

  s.SetOverride("/starwick/admin/velmora/assets/puppet_new/a", std::nullopt, 404, "gone");
  EXPECT_EQ(srv.Get("/starwick/admin/velmora/assets/puppet_new/a").status, 404);

  s.ClearOverrides();
  EXPECT_EQ(srv.Get(balance).body, "30");
  EXPECT_EQ(srv.Get("/starwick/admin/velmora/assets/puppet_new/a").body, "MODEL-A");

  Override once;
  once.path = "update_coin.php";
  once.mode = "consume_coin";
  once.body = "fail";
  // Good for one reply: the first spend gets "fail", the second reaches the store and takes 30 to
  // 29.
  once.times = 1;
  s.SetOverride(once);
  Form spend = {{"mode", "consume_coin"}, {"uid", "p1"}, {"service", "velmora"}, {"coin", "1"}};
  EXPECT_EQ(srv.Post("update_coin.php", spend).body, "fail");
  EXPECT_EQ(srv.Post("update_coin.php", spend).body, "ok");
  EXPECT_EQ(srv.Get(balance).body, "29");  // the overridden spend never reached the store

  // Overridden requests are journaled like any other.
  EXPECT_EQ(s.journal().FindMode("update_coin.php", "consume_coin").size(), 2u);
}

}  // namespace
}  // namespace server::test
