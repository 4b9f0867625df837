#pragma once
// The story screen between episodes: a booted game whose server knows a few episodes (route 1
// episodes 1 and 2, route 2 episodes 7 and 8, route 3 episode 1, a side story), with helpers
// that play an episode to its end, read the preview and the journal.
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/Button.h"
#include "game/common/PopupManager.h"
#include "game/story/GetScript.h"
#include "game/story/StoryManager.h"
#include "server/Store.h"
#include "tests/game/story/StoryFixture.h"

namespace storytest {

class FlowFixture : public StoryFixture {
 protected:
  void PrepareContent(const std::filesystem::path& content) override {
    std::filesystem::create_directories(content / "data");
    std::ofstream(content / "data" / "episodes.json") << R"([
      { "story": "prologue", "character": 0, "episode": 0, "title": "프롤로그" },
      { "story": "main", "character": 1, "episode": 1, "title": { "ko": "서재", "en": "Study" },
        "preview": { "ko": "서재 이야기", "en": "About the study" } },
      { "story": "main", "character": 1, "episode": 2, "title": { "ko": "시계", "en": "Clock" },
        "preview": { "ko": "시계 이야기", "en": "About the clock" } },
      { "story": "main", "character": 2, "episode": 7, "title": "하늘 7", "preview": "일곱" },
      { "story": "main", "character": 2, "episode": 8, "title": "하늘 8", "preview": "여덟" },
      { "story": "main", "character": 3, "episode": 1, "title": "코윈 1", "preview": "코윈 하나" },
      { "story": "side", "character": 1, "episode": 1, "title": "곁이야기" }
    ])";
  }

  void SetUp() override {
    StoryFixture::SetUp();
    for (const char* folder : {"prologue", "m-1-1", "m-1-2"}) UseEpisodeFolder(folder);
    for (auto [story, ch, ep] : {std::tuple{"prologue", 0, 0},
                                 {"main", 1, 1},
                                 {"main", 1, 2},
                                 {"main", 2, 7},
                                 {"side", 1, 1}})
      WriteScript(story, ch, ep, std::string(story) + " 첫 줄.\n마지막 줄.\n");
    WriteScript("main", 1, 1, "Study first.\nStudy last.\n", ".en");
    WriteScript("main", 1, 2, "Clock first.\n", ".en");
  }

  // Sets the player's balance on the server.
  void SetCoins(int coins) {
    auto have = g->server().store().Coins(g->uid());
    ASSERT_TRUE(have);
    ASSERT_EQ(g->server().store().GrantCoins(g->uid(), coins - *have, "test"),
              server::WriteResult::Ok);
  }
  int Coins() { return static_cast<int>(g->server().store().Coins(g->uid()).value_or(-1)); }

  // Touches through the episode (first answer to any question) until it is over: the preview
  // or a popup shows, or another scene is asked for.
  void PlayToEnd() {
    for (int i = 0; i < 400; ++i) {
      if (Shown("NextStoryCanvas") || Shown("PopupCanvas") || app().scenes().Pending()) return;
      if (Shown("frontCanvas/SelectBox"))
        Choose(0);
      else
        Touch();
      if (app().scenes().Pending()) return;  // asked for before the frame ends
      FinishTyping();
      h().WaitForNetwork();
      h().Step();
    }
    FAIL() << "the episode did not end";
  }
  // Opens an episode and plays it to its end.
  void Finish(const std::string& story, int ch, int ep, const std::string& folder) {
    OpenStory(story, ch, ep, folder);
    ASSERT_TRUE(WaitForFirstLine());
    PlayToEnd();
    h().WaitForNetwork();
    h().Step();
  }
  // Runs until a new story screen plays episode ep.
  bool RunUntilEpisode(const std::string& ep) {
    return h().RunUntil(
        [&] {
          return app().scenes().Current() == "Story" && game::GetScript::ins &&
                 game::StoryManager::ep() == ep && !Shown("NextStoryCanvas");
        },
        10);
  }
  bool NextInteractable() {
    auto* next = Find("NextStoryCanvas/NextBtn");
    return next && next->GetComponent<engine::Button>()->interactable;
  }
  size_t Count(const std::string& path, const std::string& mode) {
    return g->Requests(path, mode).size();
  }
  std::string Uid() const { return g->uid(); }
  // Runs a request task to its end (as a task of the popup layer) and gives its result.
  template <class T>
  std::optional<T> Await(engine::Task<T> task) {
    std::optional<T> result;
    game::PopupManager::ins->StartTask(
        [](engine::Task<T> t, std::optional<T>& out) -> engine::Task<> {
          out = co_await std::move(t);
        }(std::move(task), result));
    h().RunUntil([&] { return result.has_value(); }, 10);
    return result;
  }
  static std::string Enc(const std::string& text) { return engine::PercentEncode(text); }
};

}  // namespace storytest
