// The shop's autoplay round on the reference server: one slot bought, the free entries tapped
// (the installed one and the social page pay), every offer done, and the round ends.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/ShopRound.h"
#include "engine/core/App.h"
#include "server/Store.h"
#include "tests/harness/GameHarness.h"

namespace {

TEST(ShopRound, BuysASlotEarnsEveryFreeCoinOnOfferAndEnds) {
  harness::GameHarness::Options options;
  options.introSeconds = 0.1;
  harness::GameHarness g(options);
  g.AddSignedInPlayer();
  g.InstallDesktopApp("com.quenwick.garden");
  g.Launch();
  ASSERT_TRUE(g.h().Click("Init/SocialLogin/SignInBtn"));
  ASSERT_TRUE(g.RunUntilScene("Main", 30));
  g.h().Run(1);
  ASSERT_TRUE(g.h().Click("MenuBar/Bar/Shop"));
  ASSERT_TRUE(g.RunUntilScene("Shop"));
  g.h().Run(1);

  velmora::ShopRound round;
  int calls = 0;
  while (round.Act(g.app()) && calls < 60) {
    ++calls;
    g.h().Run(1);  // the shop is quiet again before the next touch
  }
  EXPECT_TRUE(round.Done());
  EXPECT_LT(calls, 60);

  EXPECT_EQ(g.Lines("slots"), (std::vector<std::string>{"3"}));
  auto rewards = g.Lines("reward");
  std::sort(rewards.begin(), rewards.end());
  EXPECT_EQ(rewards, (std::vector<std::string>{"10", "10", "5"}));  // garden, offers, social page
  EXPECT_EQ(*g.server().store().Coins(g.uid()), 30 - 12 + 10 + 5 + 10);
  EXPECT_EQ(g.device().openedLinks(), (std::vector<std::string>{"https://example.org/store/diary",
                                                                "https://example.org/social"}));
  EXPECT_FALSE(g.h().IsShown("OfferwallView"));
  EXPECT_FALSE(g.h().IsShown("KeepGoingObject/PopUp/popup"));
}

}  // namespace
