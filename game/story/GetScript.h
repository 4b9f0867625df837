#pragma once
// The script player of the story screen: fetches the episode's script, waits for its resource
// bundles, and advances one touch at a time. A touch completes the text being typed or carries
// out every command line up to the next text line. It also runs the stage (background, sub
// image, puppets, place label, sound) and the questions of the script.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "game/story/StageTranscript.h"

namespace engine {
class Bundle;
class Button;
class Image;
class Object;
class Slider;
class Text;
class Toggle;
struct Sprite;
}  // namespace engine

namespace game {

struct ScriptLine;

class GetScript : public engine::Behaviour {
 public:
  static inline engine::Ref<GetScript> ins;

  // The next line to play: the session's stage line (Session().stage().line).
  static int curLine();
  static void ResetStatics();

  // --- what the other story controllers read of the player ---
  const std::vector<std::string>& tBuf() const { return tBuf_; }  // the script lines
  const std::string& orignText() const { return orignText_; }     // the text of the last text line
  bool isPrintText() const { return isPrintText_; }               // a line is being typed
  bool auto_toggle() const { return auto_toggle_; }               // auto mode is on
  int curPuppet() const { return curPuppet_; }  // character slot 0..4 that lines address
  const std::vector<int>& answerIndex() const { return answerIndex_; }  // the open question's
  int endAnswerPoint() const { return endAnswerPoint_; }  // the open question's end line
  bool selectOn() const { return selectOn_; }             // a chosen branch is playing
  bool SelectIng() const { return SelectIng_; }

  // --- widgets ---
  engine::Ref<engine::Text> ScriptText, whoText, placeText;
  engine::Ref<engine::Object> placeBox, ScriptBox, blinkButton, progressBox, nextBtnArea, WObj;
  engine::Ref<engine::Button> TouchButton;
  engine::Ref<engine::Slider> Progressbar;
  engine::Ref<engine::Toggle> autoBtn;
  std::shared_ptr<engine::Sprite> auto_on, auto_off;
  // stage
  engine::Ref<engine::Image> bg;
  engine::Ref<engine::Object> subImg, PuppetBox, sideStoryIllustPopup;
  std::vector<engine::Ref<engine::Object>> PuppetBundle;
  // questions
  engine::Ref<engine::Object> SelectBox, viewSelectbg;
  std::vector<engine::Ref<engine::Text>> Answer;
  std::vector<engine::Ref<engine::Object>> AnswerBox;

  // One step of the script (the touch button, the auto-mode timer, the first line).
  void TouchScript();
  void Click_AutoBtn();
  // The chosen answer (0-based) of the open question.
  void SelectedBtn(int n);
  void GetContents(const std::string& jsonString);

  // Stage operations, one per kind of command line.
  void GetPuppet(const std::string& name, const std::string& motion);
  void GetBackground(const std::string& name);
  void GetSubImg(const std::string& name);
  void GetEffectsound(const std::string& name);
  void GetBacksound(const std::string& name);
  void SideIllust();
  void Illust(const std::string& name);

  // The script line of the text last reached, and of the text last shown whole (-1: none).
  int textLine() const { return textLine_; }
  // The line a save made now comes back to: the question's own line while its choice box
  // waits, else the text line on screen (the first line before any text was reached).
  int ResumeLine() const;
  int shownLine() const { return transcribedLine_; }
  // The line of the question last opened on this screen.
  int SelectBoxCount() const { return questionLine_; }
  // The testers' jump: the next touch ends the episode.
  void JumpToEnd();

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  enum class StepEnd { ShowText, Ended };

  engine::Task<> GetStory(std::string story, std::string ch, std::string ep, bool global);
  engine::Task<> PrintRoutine(int run);
  engine::Task<> OpenEpisode();
  void OpenAtEnd();
  engine::Task<> PostGallery(std::string name);
  // Rebuilds the stage from the session's stage state (a resumed game).
  void RebuildStage();

  StepEnd RunSteps();
  // Whether a touch goes on to the next line after one line has been played.
  enum class Next { GoOn, Stop };
  Next RunCommand(ScriptLine line);
  enum class Spoken { No, Yes };  // a speaker's (or the player's) line, not narration
  Next ShowLine(std::string text, Spoken spoken);
  Next AnswerLine(const std::string& label);
  Next QuestionEndLine();
  void ShowPlace(const std::string& place);
  void ShowSubImage(const std::string& name);
  void ShowIllustration(const std::string& name);
  void ShowText();
  void StopTyping();
  void TextShownWhole();
  void AddProgress(float amount);
  void HideAllPuppets();
  void ShowPuppetLine(const std::string& payload);
  void ApplyCostume(const std::string& payload);
  void OpenQuestion();
  void PlaceAnswer(const std::string& label);
  void GetAnswerScript();
  void CloseQuestion();
  void EndBranch(const char* logText);
  void SetTouchBlocked(bool blocked);
  std::shared_ptr<engine::Bundle> ResourceBundle(int slot, const std::string& name);
  StageView StageNow() const;

  void GoTo(int line);  // the next line to play

  // --- player ---
  std::vector<std::string> tBuf_;  // the script lines
  std::string orignText_;          // the text of the last text line reached
  int textCount_ = 0;              // 16-bit units of orignText_ typed so far
  double delay_ = 0.04;            // seconds between typed characters
  bool isPrintText_ = false;
  int printRoutine_ = 0;  // the typing run in progress (0: none)
  bool isTouch_ = true;
  bool auto_toggle_ = false;
  int curPuppet_ = 0;  // character slot 0..4 that motion and costume lines address

  // --- choices ---
  std::vector<int> answerIndex_;
  int answerCount_ = 0;
  int endAnswerPoint_ = 0;
  bool selectOn_ = false;
  bool SelectIng_ = false;

  bool resumed_ = false;      // this screen plays a saved game
  bool scriptIn_ = false;     // the script's lines are in
  int questionLine_ = 0;      // the line of the question last opened
  bool spokenText_ = false;   // orignText belongs to a spoken line (not narration)
  int textLine_ = -1;         // the line orignText came from
  int transcribedLine_ = -1;  // the last text line written to the transcript
  int nextRun_ = 0;
  // What is on the stage, for the transcript.
  StageTranscript stageTranscript_;
  std::string shownBackground_, shownImage_, puppetMotion_;
  bool backgroundIsIllustration_ = false;
};

}  // namespace game
