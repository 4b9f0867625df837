// What an episode showed is let go once it is over: the next episode's screen (or the main
// screen) holds none of the last one's pictures or resource bundles. The characters' puppet
// pictures stay decoded for the whole run: every screen with characters puts all five on again.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/bundle/Bundle.h"
#include "engine/core/Object.h"
#include "engine/puppet/view/LivePuppet.h"
#include "engine/ui/Graphic.h"
#include "game/assets/Resource_Down.h"
#include "tests/game/story/FlowFixture.h"

namespace storytest {
namespace {

class EpisodeReleaseTest : public FlowFixture {
 protected:
  // The story screen's downloader, beside its controllers.
  game::Resource_Down* Downloader() const {
    engine::Object* managers = Find("StoryManager");
    return managers ? managers->GetComponent<game::Resource_Down>() : nullptr;
  }
  struct Held {
    std::weak_ptr<engine::Picture> background;
    std::vector<std::weak_ptr<engine::Picture>> puppetTextures;
    std::vector<std::weak_ptr<engine::Bundle>> episodeBundles;
    size_t EpisodeAlive() const {
      size_t alive = background.expired() ? 0 : 1;
      for (const auto& b : episodeBundles) alive += b.expired() ? 0 : 1;
      return alive;
    }
    size_t PuppetAlive() const {
      size_t alive = 0;
      for (const auto& t : puppetTextures) alive += t.expired() ? 0 : 1;
      return alive;
    }
  };

  // Opens episode 1 of route 1 with a background and puppet A on stage and notes what shows.
  void OpenStage(Held& held) {
    WriteScript("main", 1, 1, "배경@bg_hall\n캐릭터@A_2\n첫 줄.\n마지막 줄.\n");
    ASSERT_NO_FATAL_FAILURE(Boot());
    OpenStory("main", 1, 1, "m-1-1");
    ASSERT_TRUE(WaitForFirstLine());
    auto* bg = Find("BackCanvas/bg")->GetComponent<engine::Image>();
    ASSERT_TRUE(bg->sprite && bg->sprite->picture);
    held.background = bg->sprite->picture;
    ASSERT_TRUE(Puppet("A"));
    for (const auto& drawable : Puppet("A")->model().Data().drawables)
      if (drawable.picture) held.puppetTextures.push_back(drawable.picture);
    ASSERT_FALSE(held.puppetTextures.empty());
    ASSERT_TRUE(Downloader());
    for (const auto& [key, bundle] : Downloader()->values) held.episodeBundles.push_back(bundle);
    ASSERT_EQ(held.episodeBundles.size(), 4u);
  }
};

TEST_F(EpisodeReleaseTest, TheNextEpisodeHoldsNothingTheLastOneShowed) {
  Held held;
  ASSERT_NO_FATAL_FAILURE(OpenStage(held));
  PlayToEnd();
  ASSERT_TRUE(h().Click("NextStoryCanvas/NextBtn"));
  ASSERT_TRUE(RunUntilEpisode("2"));
  h().Frames(2);
  EXPECT_EQ(held.EpisodeAlive(), 0u);
  EXPECT_EQ(held.PuppetAlive(), held.puppetTextures.size());
}

TEST_F(EpisodeReleaseTest, TheMainScreenHoldsNothingTheEpisodeShowed) {
  Held held;
  ASSERT_NO_FATAL_FAILURE(OpenStage(held));
  Downloader()->LeaveToMain();
  ASSERT_TRUE(g->RunUntilScene("Main"));
  h().Frames(2);
  EXPECT_EQ(held.EpisodeAlive(), 0u);
  EXPECT_EQ(held.PuppetAlive(), held.puppetTextures.size());
}

}  // namespace
}  // namespace storytest
