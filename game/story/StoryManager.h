#pragma once
// The story screen's controller: the story launch parameters that say which episode the "Story"
// scene plays, the screen's start, and what follows the end of the script.
#include <array>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
}

namespace game {

class StoryManager : public engine::Behaviour {
 public:
  static inline engine::Ref<StoryManager> ins;  // the first live instance

  // Story launch parameters; they live for the process.
  static inline std::string story = "main";  // "prologue", "main" or "side"
  static inline std::string ch = "1";        // route as decimal text, "0" in the prologue
  static inline std::string ep = "1";
  static inline std::string title;
  static inline std::string assetUrl;  // the episode's resource folder ("prologue", "m-2-5", ...)
  static inline bool isEnd = false;    // open the episode at its end
  static inline bool isLoad = false;   // a saved game is being set up
  static inline std::string Choice_Ch_Prologue = "1";

  static void ResetStatics();

  // The resource folder of an episode: "prologue", "m-" + route + "-" + episode for a main
  // episode, "s-" + route + "-" + number for a side story.
  static std::string EpisodeFolder(const std::string& story, const std::string& ch,
                                   const std::string& ep);
  // Points the launch parameters at an episode's first line with an empty stage (the lobby's
  // episode list, the wardrobe's side story, the next episode). The caller loads "Story".
  static void SetLaunch(const std::string& story, const std::string& ch, const std::string& ep);

  // The stage and the text layer; the preview screen between episodes.
  engine::Ref<engine::Object> BackCanvas, FrontCanvas, NextStoryCanvas;
  // One preview copy per character, filled by the puppet placer.
  std::array<engine::Ref<engine::Object>, 5> Puppet_Preview;

  // What the episode that follows is (filled by endEpisode).
  std::string NextTempStory, NextTempCh, NextTempTitle;
  int NextTempEp = 0;

  // The script is over. A side story returns to the wardrobe (the scene "MyVell"); the
  // prologue leads to the preview of episode 1 of the route chosen in it
  // (Choice_Ch_Prologue); a main episode to the preview of the next episode of its route.
  void endEpisode();

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace game
