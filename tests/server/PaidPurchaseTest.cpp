// Every purchase is granted against a spend of its price that no other purchase claimed, and
// a spend that nothing claims in time goes back to the player.
#include <gtest/gtest.h>

#include "tests/server/ServerTestSupport.h"

namespace server::test {
namespace {

// One row of the parameter table: what to buy, for how much, and how to ask for it. The word
// before the first space of target picks the HTTP method in Buy, and name picks the ownership
// query in Owns, so a new kind needs a branch there too.
struct PurchaseKind {
  const char* name;
  int price;
  std::string target;   // "GET query" or "POST form" on update_coin.php / get_myvell.php
  std::string granted;  // what the purchase answers when granted
};

// Whether the player owns what the purchase bought.
bool Owns(TestServer& srv, const PurchaseKind& kind) {
  // Copied into a std::string so that == compares the text; on two const char* it would compare
  // addresses.
  std::string name = kind.name;
  if (name == "slot") return srv.Get("set_proceed.php?mode=userSlotCheck&uid=p1").body == "3";
  if (name == "episode")
    return srv.Get("getuser.php?mode=getOpenStory&uid=p1&story=main&ch=1&ep=2").body == "true";
  return srv.Get("get_myvell.php?mode=get_myvell&ch=1&category=clothes&uid=p1").body ==
         R"({"data":["A_2_p"]})";
}

HttpResult Buy(TestServer& srv, const PurchaseKind& kind) {
  if (kind.target.starts_with("GET ")) return srv.Get(kind.target.substr(4));
  // The search starts at 5 to skip the space after "POST". For "POST get_myvell.php mode=..." it
  // finds index 19: the 14 characters from 5 are the path and the form starts at 20. The form is
  // sent as it stands, so the table must hold it already encoded.
  size_t space = kind.target.find(' ', 5);
  return srv.PostRaw(kind.target.substr(5, space - 5), kind.target.substr(space + 1));
}

// The form carries an amount but not what it is for; a purchase later finds its spend by the
// price.
HttpResult Spend(TestServer& srv, int coins) {
  return srv.Post("update_coin.php", {{"mode", "consume_coin"},
                                      {"uid", "p1"},
                                      {"service", "velmora"},
                                      {"coin", std::to_string(coins)}});
}

// Not a passive read: it also gives back spends whose time to be claimed has run out. A body that
// is no number makes stoll throw, which fails the test.
int64_t Balance(TestServer& srv) {
  return std::stoll(srv.Get("getuser.php?mode=getCoinInfo&uid=p1&service=velmora").body);
}

// PaidOpening takes the episode as kKinds[1], so the order matters. A price can be 15 at most: the
// first test spends price - 1 and then price out of 30 coins, 23 for the slot, and at 16 it would
// need 31. Names become part of the test names and must be unique there.
const PurchaseKind kKinds[] = {
    {"slot", 12, "GET update_coin.php?mode=set_slot&uid=p1&service=velmora", "3"},
    {"episode", 4,
     "POST update_coin.php mode=set_userOpenStory&uid=p1&service=velmora&story=main&ch=1&ep=2"
     "&lang=ko",
     "ok"},
    {"wardrobe", 10,
     "POST get_myvell.php mode=set_myvell&uid=p1&ch=1&category=clothes&item=A_2_p&price=10", "ok"},
};

// Runs each test for every pair of backend and kind. The tests make their own server because they
// need different refund settings.
class PaidPurchase : public ::testing::TestWithParam<std::tuple<Backend, PurchaseKind>> {
 protected:
  const PurchaseKind& kind() const { return std::get<1>(GetParam()); }
  Backend backend() const { return std::get<0>(GetParam()); }
};

TEST_P(PaidPurchase, IsGrantedOnlyAgainstASpendOfItsPrice) {
  TestServer srv(backend());
  srv.SignUp("p1");  // 30 coins
  EXPECT_EQ(Buy(srv, kind()).body, "fail") << "nothing spent";
  EXPECT_FALSE(Owns(srv, kind()));
  // This spend stays unclaimed to the end, so the purchase after the next spend has to pick the
  // one of the right amount.
  ASSERT_EQ(Spend(srv, kind().price - 1).body, "ok");
  EXPECT_EQ(Buy(srv, kind()).body, "fail") << "a spend of another amount";
  ASSERT_EQ(Spend(srv, kind().price).body, "ok");
  EXPECT_EQ(Buy(srv, kind()).body, kind().granted);
  EXPECT_TRUE(Owns(srv, kind()));
  // Both spends are gone, the unclaimed one too, as its time is not up: 30 - 12 - 11 = 7 for the
  // slot.
  EXPECT_EQ(Balance(srv), 30 - kind().price - (kind().price - 1));
}

TEST_P(PaidPurchase, ASpendNothingClaimsInTimeGoesBackAndItsPurchaseIsRefused) {
  // With zero seconds a spend is overdue at once, so the test need not wait.
  TestServer srv(backend(), [](Config& c) { c.unclaimedSpendRefund = std::chrono::seconds(0); });
  srv.SignUp("p1");
  ASSERT_EQ(Spend(srv, kind().price).body, "ok");
  EXPECT_EQ(Balance(srv), 30);  // the balance read gives the spend back
  EXPECT_EQ(Buy(srv, kind()).body, "fail");
  EXPECT_FALSE(Owns(srv, kind()));
  EXPECT_EQ(Balance(srv), 30);
  std::string player = srv.server().store().Describe("p1").value_or("");
  // For the slot this looks for "+12 -> 30 (refund: spend ": the refund is an entry of its own in
  // the log, and the spend's own entry is marked as refunded below.
  EXPECT_NE(player.find("+" + std::to_string(kind().price) + " -> 30 (refund: spend "),
            std::string::npos)
      << player;
  EXPECT_NE(player.find("(spend: refunded)"), std::string::npos) << player;
}

TEST_P(PaidPurchase, ASpendClaimedInTimeStaysSpent) {
  TestServer srv(backend());
  srv.SignUp("p1");
  ASSERT_EQ(Spend(srv, kind().price).body, "ok");
  EXPECT_EQ(Balance(srv), 30 - kind().price);  // well inside the ten minutes
  EXPECT_EQ(Buy(srv, kind()).body, kind().granted);
  // Only after the purchase: set before it, the balance read above would have given the coins back
  // and left nothing to claim.
  srv.server().store().SetRefundAfter(std::chrono::seconds(0));
  EXPECT_EQ(Balance(srv), 30 - kind().price);  // claimed: nothing to give back
}

INSTANTIATE_TEST_SUITE_P(Kinds, PaidPurchase,
                         ::testing::Combine(kBothBackends, ::testing::ValuesIn(kKinds)),
                         [](const auto& info) {
                           // BackendName expects the info of a Backend parameter, so the tuple's
                           // first part is wrapped in one; the index 0 is a filler that
                           // BackendName does not read. The names come out as "sqliteslot".
                           return BackendName(::testing::TestParamInfo<Backend>(
                                      std::get<0>(info.param), 0)) +
                                  std::get<1>(info.param).name;
                         });

class PaidOpening : public ::testing::TestWithParam<Backend> {};

TEST_P(PaidOpening, AnOpenEpisodeAnswersOkWithoutASpend) {
  TestServer srv(GetParam());
  srv.SignUp("p1");
  ASSERT_EQ(Spend(srv, 4).body, "ok");
  ASSERT_EQ(Buy(srv, kKinds[1]).body, "ok");
  EXPECT_EQ(Buy(srv, kKinds[1]).body, "ok");  // open already: the record of a lost reply
  // 30 - 4: the second answer of "ok" took no coins.
  EXPECT_EQ(Balance(srv), 26);
}

TEST_P(PaidOpening, ANameChangeClaimsItsSpend) {
  TestServer srv(GetParam());
  srv.SignUp("p1");
  ASSERT_EQ(Spend(srv, 12).body, "ok");
  EXPECT_EQ(srv.Post("getuser.php", {{"mode", "changeName"},
                                     {"uid", "p1"},
                                     {"service", "velmora"},
                                     {"last_name", "새 이름"}})
                .body,
            "새 이름");
  // Makes an unclaimed spend overdue at once; had the name change not claimed its 12 coins, the
  // next read would show 30.
  srv.server().store().SetRefundAfter(std::chrono::seconds(0));
  EXPECT_EQ(Balance(srv), 18);  // the spend was the name change's: it is not given back
}

INSTANTIATE_TEST_SUITE_P(Backends, PaidOpening, kBothBackends, BackendName);

}  // namespace
}  // namespace server::test
