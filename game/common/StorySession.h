#pragma once
// The story being played, for the whole process: which episode the "Story" scene opens and
// how (the launch), what its stage shows (kept by a save, rebuilt by a resume) and the last
// coin balance read. Every part changes only through the named writers below, so a reader
// can tell who moved it and why.
//
//   Session().Launch(rules::StoryKind::Main, "2", "5");  // episode 5 of route 2, first line
//   Session().Resume(record);                            // a save slot, at its line and stage
//   Session().stage().line                               // the next line the player plays
#include <string>
#include <string_view>

#include "rules/StoryKind.h"

namespace game {

struct SaveRecord;

// Where the story screen opens its episode.
enum class StoryOpening {
  FirstLine,  // from the top
  End,        // at its end (a tester's jump, the selection's end entry)
  Saved,      // at a save's line, on the save's stage
};

// The launch parameters: the episode the "Story" scene plays.
struct StoryLaunch {
  rules::StoryKind kind = rules::StoryKind::Prologue;
  std::string route = "0";          // route as decimal text, "0" in the prologue
  std::string episode = "0";        // episode (a side story's number) as decimal text
  std::string title;                // the script's title, once it came
  std::string folder = "prologue";  // the episode's resource folder ("prologue", "m-2-5", ...)
  StoryOpening opening = StoryOpening::FirstLine;
  bool newGame = true;  // the prologue of a new game (a new process starts with one)
};

// The stage state: the next line and the last value of each kind of stage line.
struct StoryStage {
  int line = 0;  // the next line to play
  std::string place, background, music, subImage, puppet, costume;
};

class StorySession {
 public:
  const StoryLaunch& launch() const { return launch_; }
  const StoryStage& stage() const { return stage_; }
  std::string_view storyName() const { return rules::StoryKindName(launch_.kind); }
  bool Is(rules::StoryKind kind) const { return launch_.kind == kind; }
  // The route the prologue's question chose ("1" until one was chosen).
  const std::string& prologueRoute() const { return prologueRoute_; }
  // The last balance a balance read got; 0 until one completed.
  int coins() const { return coins_; }

  // --- the launch (each also sets the stage to the launch's start) ---
  // An episode from the lobby, the wardrobe's side story or the preview's next button.
  void Launch(rules::StoryKind kind, std::string route, std::string episode,
              StoryOpening opening = StoryOpening::FirstLine);
  // A new game: the prologue from the top (or at its end), with the new game's hint.
  void NewGame(StoryOpening opening = StoryOpening::FirstLine);
  // A save slot: its episode at its line, on its stage.
  void Resume(const SaveRecord& record);
  // The script's own record names the episode it holds and its title.
  void TakeScriptRecord(rules::StoryKind kind, std::string route, std::string episode,
                        std::string title);
  // The title of the episode the preview's next button starts.
  void Retitle(std::string title);
  // The story screen has taken up the new game (its hint is shown once).
  void NewGameTaken() { launch_.newGame = false; }
  // The story screen has opened the episode at its end; a new screen of it starts at the top.
  void EndOpeningTaken();
  // The route chosen at the prologue's question (or by the selection's end entry).
  void ChooseRoute(std::string route) { prologueRoute_ = std::move(route); }

  // --- the stage, as the script plays ---
  void Advance(int line) { stage_.line = line; }
  void StagePlace(std::string place) { stage_.place = std::move(place); }
  void StageBackground(std::string name) { stage_.background = std::move(name); }
  void StageMusic(std::string name) { stage_.music = std::move(name); }
  void StageSubImage(std::string name) { stage_.subImage = std::move(name); }
  void StagePuppet(std::string line) { stage_.puppet = std::move(line); }
  void StageCostume(std::string line) { stage_.costume = std::move(line); }

  // --- coins ---
  void RecordBalance(int coins) { coins_ = coins; }

  // Back to a new process: a new game, no balance read.
  void Reset() { *this = StorySession(); }

 private:
  StoryLaunch launch_;
  StoryStage stage_;
  std::string prologueRoute_ = "1";
  int coins_ = 0;
};

// The process's story session.
StorySession& Session();

}  // namespace game
