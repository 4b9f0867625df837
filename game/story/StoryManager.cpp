#include "game/story/StoryManager.h"

#include <charconv>
#include <string>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/lobby/MainMenu.h"
#include "game/settings/SoundManager.h"
#include "game/startup/GameManager.h"
#include "game/story/GetScript.h"
#include "game/story/ScriptSpeed.h"

namespace game {

using engine::Cat;
using engine::Log;

// Strings are built before they are assigned: GCC 12 misreports (-Wrestrict) a literal
// assigned to these statics once inlined.
void StoryManager::ResetStatics() {
  ins = nullptr;
  story = std::string("main");
  ch = std::string("1");
  ep = std::string("1");
  title.clear();
  assetUrl.clear();
  isEnd = false;
  isLoad = false;
  Choice_Ch_Prologue = std::string("1");
}

std::string StoryManager::EpisodeFolder(const std::string& story, const std::string& ch,
                                        const std::string& ep) {
  if (story == "prologue") return "prologue";
  return Cat(story == "side" ? "s" : "m", "-", ch, "-", ep);
}

void StoryManager::SetLaunch(const std::string& story, const std::string& ch,
                             const std::string& ep) {
  StoryManager::story = story;
  StoryManager::ch = ch;
  StoryManager::ep = ep;
  assetUrl = EpisodeFolder(story, ch, ep);
  GetScript::curLine = 0;
  GetScript::curPlace.clear();
  GetScript::curBg.clear();
  GetScript::curSound.clear();
  GetScript::curSub.clear();
  GetScript::curCh.clear();
  GetScript::curClothes.clear();
}

void StoryManager::Awake() {
  if (!ins) ins = this;
  if (NewStart()) {
    // A new game always begins with the prologue.
    story = std::string("prologue");
    ch = std::string("0");
    ep = std::string("0");
    assetUrl = std::string("prologue");
    GetScript::curLine = 0;
  }
}

void StoryManager::Start() {
  if (SoundManager* sound = SoundManager::ins.get()) sound->PlayerStop();
  if (GameManager* game = GameManager::ins.get(); game && game->mainMenu)
    game->mainMenu->object().SetActive(false);
  if (BackCanvas) BackCanvas->SetActive(true);
  if (FrontCanvas) FrontCanvas->SetActive(true);
  if (NextStoryCanvas) NextStoryCanvas->SetActive(false);
}

void StoryManager::endEpisode() {
  std::string nextRoute;
  if (story == "prologue") {
    nextRoute = Choice_Ch_Prologue;
    Log::Info("이것은 프롤로그에서 선택한 캐릭");
  } else if (story == "side") {
    Log::Info("이것은 사이트스토리");
    app().scenes().Load("MyVell");
    return;
  } else {
    nextRoute = ch;
    Log::Info("이것은 메인에서 진행중인 캐릭");
  }
  int episode = 0;
  std::from_chars(ep.data(), ep.data() + ep.size(), episode);
  NextTempCh = nextRoute;
  NextTempStory = "main";
  NextTempEp = episode + 1;
  Log::Info(Cat("next episode: ", NextTempStory, " ", NextTempCh, " ", NextTempEp));
}

}  // namespace game
