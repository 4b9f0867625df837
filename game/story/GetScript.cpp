/*
 * Plays one episode's script: it fetches the text, keeps its lines in tBuf_ and walks through
 * them, with the current line held by the session. Awake starts OpenEpisode, which waits for the
 * bundles, the puppets and the script before the first TouchScript. From then on a touch, by hand
 * or from auto mode, either completes the line being typed or lets RunSteps carry out commands
 * until a line stops it. Stage commands are recorded in the session before they change the screen,
 * which lets RebuildStage restore a saved game.
 */
#include "game/story/GetScript.h"

#include <algorithm>

#include "engine/bundle/Bundle.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/assets/Resource_Down.h"
#include "game/common/GameManager.h"
#include "game/common/ServerRequest.h"
#include "game/common/ServerTool.h"
#include "game/common/SoundManager.h"
#include "game/common/StorySession.h"
#include "game/puppet/W_MotionPlayer.h"
#include "game/story/EpisodeScript.h"
#include "game/story/FadeAni.h"
#include "game/story/ReplaceName.h"
#include "game/story/ScriptLine.h"
#include "game/story/ScriptSpeed.h"
#include "game/story/SeletBase.h"
#include "game/story/StagePuppets.h"
#include "game/story/StoryManager.h"
#include "game/story/TextUnits.h"
#include "rules/StoryKind.h"

namespace game {

using engine::ActiveSelf;
using engine::Cat;
using engine::Log;

void GetScript::ResetStatics() {
  ins = nullptr;
}

int GetScript::curLine() {
  return Session().stage().line;
}

void GetScript::GoTo(int line) {
  Session().Advance(line);
}

// Moves to one past the last line, where RunSteps ends the episode. If a line is still being
// typed, the touch completes that line first.
void GetScript::JumpToEnd() {
  GoTo(static_cast<int>(tBuf_.size()));
  TouchScript();
}

// ---------------------------------------------------------------------------------------------
// Creation, script request and parsing

void GetScript::Awake() {
  if (!ins) ins = this;
  resumed_ = Session().launch().opening == StoryOpening::Saved;
  Show(blinkButton, false);
  Show(nextBtnArea, false);
  if (Progressbar) {
    Progressbar->minValue = 0;
    Progressbar->maxValue = 100;
  }
  orignText_.clear();
  Log::Info(Cat("ep", StoryManager::ep()));
  Log::Info(Cat("스토리씬 관리자 체크 : ", ServerTool::isAdmin ? "True" : "False"));
  // A touch before the first line is shown would find no lines and end the episode.
  SetTouchBlocked(true);
  StartTask(OpenEpisode());
}

// The start of the screen: the script, the bundles and the puppets are fetched and placed side
// by side; the first line waits for all three, and a resumed game's stage is rebuilt once the
// bundles are in and the placer has put its puppets away.
engine::Task<> GetScript::OpenEpisode() {
  const StoryLaunch& launch = Session().launch();
  // Started as its own task and not awaited, so the download runs beside the bundle loading;
  // scriptIn_ reports its end.
  StartTask(GetStory(std::string(Session().storyName()), launch.route, launch.episode,
                     GameManager::IsGlobal()));
  // Held as a Ref because the component can be destroyed during the wait; it is tested again
  // before use.
  if (engine::Ref<Resource_Down> bundles = object().GetComponent<Resource_Down>()) {
    co_await bundles->Loaded();
    if (!bundles || !bundles->Complete()) co_return;  // the screen is going away
    Show(WObj, false);
  }
  if (resumed_) {
    if (engine::Ref<SeletBase> placer = object().GetComponent<SeletBase>()) {
      co_await placer->Placed();
      if (!placer) co_return;
    }
    RebuildStage();
  }
  // Only GetContents sets scriptIn_, at its very end. After a failed or unreadable reply it stays
  // false, so touches stay blocked and no line is run.
  engine::Until scriptIn([this] { return scriptIn_; });
  co_await scriptIn;
  Log::Info("리소스 다운로드중...");
  co_await engine::RealSeconds(0.3);
  Log::Info("리소스 다운로드 완료 TouchScript 실행");
  SetTouchBlocked(false);
  // The bar of a resumed game goes on from the lines before the saved one.
  if (resumed_ && Progressbar) Progressbar->SetValue(static_cast<float>(curLine()));
  TouchScript();
}

void GetScript::Start() {
  // Joins the list so that showing a puppet by name and hiding all of them cover this object too.
  if (WObj) PuppetBundle.push_back(WObj);
  Log::Info(Cat("현재 캐랙터 ", StoryManager::ch()));
  Show(viewSelectbg, false);
  Show(placeBox, false);
  Session().NewGameTaken();
  ScriptSpeed() = TextSpeedFromPref(app().prefs().GetString("scriptspeed", "normal"));
  Show(PuppetBox, false);
  int route = GameManager::ins ? GameManager::ins->mainSelChar : 1;
  // Routes count from 1 and puppet slots from 0: route 3 gives slot 2. The clamp keeps an odd
  // value in range, so 0 gives slot 0 and 9 gives slot 4.
  curPuppet_ = std::clamp(route - 1, 0, 4);
}

engine::Task<> GetScript::GetStory(std::string story, std::string ch, std::string ep, bool global) {
  using engine::PercentEncode;
  // Each value below is percent-encoded, so a space or "&" inside it cannot break the query apart.
  std::string path = ServerTool::isAdmin ? "get_script_test.php" : "get_script.php";
  if (global) {
    path +=
        Cat("?mode=get_global&story=", PercentEncode(story), "&character=", PercentEncode(ch),
            "&episode=", PercentEncode(ep), "&lang=", PercentEncode(GameManager::CurrentLang()));
  } else {
    path += Cat("?&story=", PercentEncode(story), "&character=", PercentEncode(ch),
                "&episode=", PercentEncode(ep));
  }
  Reply reply = co_await ApiGet(app(), path);
  Log::Info(Cat("GetStory URL : ", reply.url));
  if (reply.Failed()) {
    Log::Warning(Cat("GetStory : ", reply.error));
    if (StoryManager* manager = StoryManager::ins.get()) manager->ScriptFailed();
    co_return;
  }
  Log::Info(Cat("GetStory Data : ", reply.body));
  if (reply.body == "fail") {  // compared as sent, not trimmed
    if (StoryManager* manager = StoryManager::ins.get()) manager->ScriptFailed();
    co_return;
  }
  GetContents(reply.body);
}

// Turns the reply into the state that the steps work on. On an unreadable record it reports the
// failure and leaves tBuf_ and scriptIn_ alone.
void GetScript::GetContents(const std::string& jsonString) {
  auto script = ParseEpisodeScript(jsonString);
  if (!script) {
    Log::Warning("GetContents : not an episode record");
    if (StoryManager* manager = StoryManager::ins.get()) manager->ScriptFailed();
    return;
  }
  Log::Info("GetContents : Data" + script->content);
  // Any text that names no kind has always been read as a main episode.
  Session().TakeScriptRecord(rules::StoryKindNamed(script->story).value_or(rules::StoryKind::Main),
                             script->character, script->episode, script->title);
  // Moved, not copied: from here on the lines are in tBuf_ only. The illustration line is a
  // separate member and stays usable below.
  tBuf_ = std::move(script->lines);

  if (Session().Is(rules::StoryKind::Side) && script->illustrationLine) {
    // The command prefix "일러스트@" is five units long, so starting at unit 5 leaves just the
    // illustration's name.
    StartTask(PostGallery(UnitsFrom(*script->illustrationLine, 5)));
    Show(sideStoryIllustPopup, true);
  }
  Log::Info(Cat("StoryManager.isEnd : ", StoryManager::isEnd() ? "True" : "False"));
  if (StoryManager::isEnd()) {
    Session().EndOpeningTaken();
    Log::Info("End");
    OpenAtEnd();
  }
  // Each step adds one unit, so the bar's full length is the number of lines.
  if (Progressbar) Progressbar->maxValue = static_cast<float>(tBuf_.size());
  // Must stay last: it releases OpenEpisode, which needs the lines, the current line and the bar's
  // maximum in place.
  scriptIn_ = true;
}

// Places the story behind its last line, so the opening touch finds nothing left to run and ends
// the episode.
void GetScript::OpenAtEnd() {
  Log::Info("WaitLoad Start");
  Log::Info("WaitLoad End");
  GoTo(static_cast<int>(tBuf_.size()));
  Show(nextBtnArea, true);
}

void GetScript::SetTouchBlocked(bool blocked) {
  if (TouchButton) TouchButton->interactable = !blocked;
  if (autoBtn) autoBtn->interactable = !blocked;
}

// ---------------------------------------------------------------------------------------------
// Steps

void GetScript::TouchScript() {
  Log::Info("TouchScript Start");
  // A touch during typing only completes the current line. The script does not move on, so no step
  // is run and the bar stays where it is.
  if (isPrintText_ && printRoutine_ != 0) {
    StopTyping();
    Show(blinkButton, true);
    isPrintText_ = false;
    if (ScriptText) ScriptText->text = orignText_;
    TextShownWhole();
    return;
  }
  StepEnd end = RunSteps();
  // Written before the text is shown, so the transcript tells the new stage ahead of the words
  // spoken on it.
  stageTranscript_.Write(app().transcript(), StageNow());
  if (end == StepEnd::ShowText) ShowText();
}

void GetScript::LateUpdate() {
  // Changes made outside a touch (a resumed game's stage) are told once the frame is over.
  stageTranscript_.Write(app().transcript(), StageNow());
}

StageView GetScript::StageNow() const {
  StageView view;
  view.background = shownBackground_;
  view.illustration = backgroundIsIllustration_;
  // The image name outlives its display, so it is reported only while the object is active.
  if (ActiveSelf(subImg)) view.image = shownImage_;
  if (ActiveSelf(PuppetBox)) {
    for (const auto& puppet : PuppetBundle) {
      // The first active puppet is reported, and nothing at all while the box around the puppets
      // is hidden.
      if (!ActiveSelf(puppet)) continue;
      view.puppet = puppet->name();
      view.motion = puppetMotion_;
      break;
    }
  }
  return view;
}

// One touch: every command line up to the next text line (or question end), one progress unit
// per line passed. Each pass of the loop is what one nested step of the script does.
GetScript::StepEnd GetScript::RunSteps() {
  // Example: a background line, a music line and a text line take three passes in one touch. The
  // bar grows by 3, the current line by 3, and the text line's Stop ends the loop.
  for (bool outermost = true;; outermost = false) {
    if (!outermost) Log::Info("TouchScript Start");
    if (ScriptText) ScriptText->text.clear();
    // The typing position belongs to the text just cleared; PrintRoutine counts on starting from
    // 0.
    textCount_ = 0;
    AddProgress(1);

    const int lines = static_cast<int>(tBuf_.size());
    // The line number is used as an index below, so a negative one is raised to the first line.
    if (curLine() < 0) GoTo(0);
    if (curLine() >= lines) {
      // A resumed game saved past the end of a changed script ends here too.
      GoTo(lines);
      Log::Info("스크립트 끝!");
      // Stops auto mode's repeating touch, which would otherwise come back here and end the
      // episode again.
      CancelInvoke();
      if (StoryManager* manager = StoryManager::ins.get()) manager->endEpisode();
      // If commands ran earlier in this touch, the text was cleared on the way and ShowText puts
      // the last line back. TextShownWhole does not write it to the transcript twice, because its
      // line number is unchanged.
      return outermost ? StepEnd::Ended : StepEnd::ShowText;
    }
    if (RunCommand(ClassifyLine(tBuf_[curLine()])) == Next::Stop) return StepEnd::ShowText;
  }
}

// Text lines stop the touch with their text to show; commands act and go on.
GetScript::Next GetScript::RunCommand(ScriptLine line) {
  // Refers to this call's own copy of the line, so moving the text out leaves tBuf_ intact for a
  // later jump back.
  std::string& payload = line.payload;
  switch (line.kind) {
    case LineKind::PlayerLine:
      if (whoText) whoText->text = ServerTool::userName;
      return ShowLine(std::move(payload), Spoken::Yes);
    case LineKind::SpeakerLine:
      if (whoText) whoText->text = line.speaker;
      // Only speaker lines have the player's name put in; player lines and narration are shown as
      // written.
      return ShowLine(ReplaceName(payload, ServerTool::userName), Spoken::Yes);
    case LineKind::Narration:
      if (whoText) whoText->text.clear();
      return ShowLine(std::move(payload), Spoken::No);
    case LineKind::Answer:
      // Answers and question ends return directly because they choose the next line themselves;
      // the common step forward at the bottom would skip a line.
      return AnswerLine(payload);
    case LineKind::QuestionEnd:
      return QuestionEndLine();
    case LineKind::Leave:
      app().scenes().Load("Main");
      return Next::Stop;

    case LineKind::Puppet:
      // The payload is recorded as written, before it is parsed or loaded, because RebuildStage
      // feeds the same text through the same methods.
      Session().StagePuppet(payload);
      ShowPuppetLine(payload);
      break;
    case LineKind::Place:
      Session().StagePlace(payload);
      ShowPlace(payload);
      break;
    case LineKind::Background:
      Session().StageBackground(payload);
      GetBackground(payload);
      break;
    case LineKind::SubImage:
      Session().StageSubImage(payload);
      ShowSubImage(payload);
      break;
    case LineKind::EffectSound:
      // Not recorded on the stage: a resumed game does not replay a passing sound.
      GetEffectsound(payload);
      break;
    case LineKind::Music:
      Session().StageMusic(payload);
      GetBacksound(payload);
      break;
    case LineKind::Illustration:
      // Recorded as a background, so a resumed game shows the picture again without posting it to
      // the gallery a second time.
      Session().StageBackground(payload);
      ShowIllustration(payload);
      break;
    case LineKind::Costume:
      Session().StageCostume(payload);
      ApplyCostume(payload);
      break;
    case LineKind::QuestionStart:
      OpenQuestion();
      break;
  }
  GoTo(curLine() + 1);  // a command that continues with the next line
  return Next::GoOn;
}

void GetScript::ShowPlace(const std::string& place) {
  Show(placeBox, true);
  if (placeText) placeText->text = place;
  app().transcript().Write("place", place);
}

void GetScript::ShowSubImage(const std::string& name) {
  // Puppets and sub image take turns: this hides the puppets, and a puppet line hides the sub
  // image.
  Show(PuppetBox, false);
  Show(subImg, true);
  GetSubImg(name);
}

void GetScript::ShowIllustration(const std::string& name) {
  GetBackground(name);
  // Has to follow GetBackground, which resets the flag when it puts up a picture.
  backgroundIsIllustration_ = !shownBackground_.empty();
  StartTask(PostGallery(name));
}

// In a chosen branch an answer line ends it; otherwise the answers are being gathered.
GetScript::Next GetScript::AnswerLine(const std::string& label) {
  if (selectOn_) {
    EndBranch("답 끝");  // not interface text: a log line
  } else {
    // Keeps where each answer stands, so SelectedBtn can jump into its branch.
    answerIndex_.push_back(curLine());
    PlaceAnswer(label);
    GetAnswerScript();
  }
  return Next::GoOn;  // the next step starts where curLine now stands
}

GetScript::Next GetScript::QuestionEndLine() {
  if (selectOn_) {
    EndBranch("질문 끝");  // not interface text: a log line
    return Next::GoOn;
  }
  // The current line stays on the question's end, and nothing more runs until SelectedBtn moves
  // it.
  CloseQuestion();
  return Next::Stop;
}

GetScript::Next GetScript::ShowLine(std::string text, Spoken spoken) {
  orignText_ = std::move(text);
  spokenText_ = spoken == Spoken::Yes;
  textLine_ = curLine();
  // The current line already points behind the text on screen, so the next touch goes on from
  // there; textLine_ keeps the line being shown.
  GoTo(textLine_ + 1);
  return Next::Stop;
}

void GetScript::ShowText() {
  if (ScriptSpeed() == TextSpeed::Fast) {
    Show(blinkButton, false);
    if (ScriptText) ScriptText->text = orignText_;
    TextShownWhole();
  } else if (!orignText_.empty() && isTouch_ && !isPrintText_) {
    // Every run gets a new number. A stopped run that is still waiting sees a different one in
    // printRoutine_ and ends, even if a newer run has started.
    printRoutine_ = ++nextRun_;
    StartTask(PrintRoutine(printRoutine_));
  }
}

engine::Task<> GetScript::PrintRoutine(int run) {
  Show(blinkButton, false);
  isPrintText_ = true;
  // Seconds per unit: a line of 100 units takes about 4 seconds at slow speed and 2 at normal.
  delay_ = ScriptSpeed() == TextSpeed::Slow ? 0.04 : 0.02;
  const std::u16string units = ToUnits(orignText_);
  // The line is laid out whole from its first character on.
  if (ScriptText) ScriptText->layoutText = orignText_;
  co_await engine::Seconds(delay_);
  for (;;) {
    // Checked after each wait and before the text is touched; without it an old run would add
    // characters to a line already shown whole.
    if (printRoutine_ != run) co_return;  // stopped by a touch
    if (textCount_ >= static_cast<int>(units.size())) {
      Show(blinkButton, true);
      isPrintText_ = false;
      printRoutine_ = 0;
      TextShownWhole();
      co_return;
    }
    // A character outside the basic plane takes two steps and appears whole on the second.
    char16_t unit = units[textCount_];
    bool pairStart = IsHighSurrogate(unit) && textCount_ + 1 < static_cast<int>(units.size()) &&
                     IsLowSurrogate(units[textCount_ + 1]);
    bool pairEnd = IsLowSurrogate(unit) && textCount_ > 0 && IsHighSurrogate(units[textCount_ - 1]);
    if (ScriptText && !pairStart) {
      // Example: with a pair at units 3 and 4, step 3 adds nothing and step 4 adds two units
      // starting at 3. Half a pair on its own would not convert to a valid character.
      std::u16string_view piece(units.data() + textCount_ - (pairEnd ? 1 : 0), pairEnd ? 2 : 1);
      ScriptText->text += FromUnits(piece);
    }
    ++textCount_;
    co_await engine::Seconds(delay_);
  }
}

void GetScript::StopTyping() {
  printRoutine_ = 0;  // the run ends at its next wait
}

// The whole text is on screen: one transcript line per text line reached.
void GetScript::TextShownWhole() {
  // A line can be shown whole more than once, by a touch or by the end of the script, but is told
  // once. While a question is open nothing is told.
  if (!isTouch_ || orignText_.empty() || textLine_ == transcribedLine_) return;
  transcribedLine_ = textLine_;
  if (spokenText_)
    app().transcript().Write("say",
                             Cat(whoText ? whoText->text : std::string(), " | ", orignText_));
  else
    app().transcript().Write("narrate", orignText_);
}

void GetScript::AddProgress(float amount) {
  if (Progressbar) Progressbar->SetValue(Progressbar->value() + amount);
}

void GetScript::Click_AutoBtn() {
  auto_toggle_ = !auto_toggle_;
  engine::Image* image = autoBtn ? autoBtn->object().GetComponent<engine::Image>() : nullptr;
  if (!auto_toggle_) {
    if (image) image->sprite = auto_off;
    // Auto mode is nothing but a repeating TouchScript, so cancelling it is all that switching off
    // needs.
    CancelInvoke();
    return;
  }
  if (image) image->sprite = auto_on;
  // The interval is fixed at this moment; a text speed changed later counts from the next time
  // auto mode is switched on.
  double every = ScriptSpeed() == TextSpeed::Fast ? 1 : 2;
  // The first touch comes after 2 seconds, the following ones at the chosen interval.
  InvokeRepeating(
      "TouchScript", [this] { TouchScript(); }, 2, every);
}

// ---------------------------------------------------------------------------------------------
// Questions

void GetScript::OpenQuestion() {
  Show(ScriptBox, false);
  Show(blinkButton, false);
  Show(progressBox, false);
  for (size_t i = 0; i < 5 && i < AnswerBox.size(); ++i) Show(AnswerBox[i], false);
  Show(viewSelectbg, true);
  // Remembered for ResumeLine: a game saved while the choice is open starts again at the question.
  questionLine_ = curLine();
}

void GetScript::PlaceAnswer(const std::string& label) {
  // The choice box has five places; further answers are not shown.
  if (answerCount_ >= 5 || answerCount_ >= static_cast<int>(AnswerBox.size())) return;
  if (answerCount_ < static_cast<int>(Answer.size()) && Answer[answerCount_])
    Answer[answerCount_]->text = label;
  Show(AnswerBox[answerCount_], true);
  // Counted up before the transcript line, so choices are numbered from 1 there.
  ++answerCount_;
  app().transcript().Write("choice", Cat(answerCount_, " | ", label));
}

void GetScript::GetAnswerScript() {
  const int lines = static_cast<int>(tBuf_.size());
  int line = curLine();
  // Starts with the line after the answer, or it would find that same answer again. With answers
  // at 10 and 13, it moves from 10 to 13 and skips the branch text at 11 and 12. Without another
  // answer or a question end it stops behind the last line.
  do {
    ++line;
  } while (line < lines && !StartsWith(tBuf_[line], rules::CommandPrefix(LineKind::Answer)) &&
           !StartsWith(tBuf_[line], rules::CommandPrefix(LineKind::QuestionEnd)));
  GoTo(line);
}

void GetScript::CloseQuestion() {
  Show(SelectBox, true);
  answerCount_ = 0;
  // EndBranch leaves a finished branch through this line, whichever answer was chosen.
  endAnswerPoint_ = curLine();
  if (autoBtn && autoBtn->isOn()) autoBtn->SetIsOn(false);  // its listener stops auto mode
  if (autoBtn) autoBtn->object().SetActive(false);
  // Keeps ShowText from typing and the transcript from being written while the player chooses.
  isTouch_ = false;
  if (TouchButton) TouchButton->interactable = false;
}

void GetScript::SelectedBtn(int n) {
  // The index counts from 0. Once a choice is made the box is hidden, so a second press on the
  // same question is ignored.
  if (n < 0 || n >= static_cast<int>(answerIndex_.size()) || !ActiveSelf(SelectBox)) return;
  // In the prologue the choice picks the route: the first answer gives route "1".
  if (Session().Is(rules::StoryKind::Prologue)) Session().ChooseRoute(std::to_string(n + 1));
  // One past the answer line, since that line would be taken at once as the end of the branch.
  GoTo(answerIndex_[n] + 1);
  selectOn_ = true;
  SelectIng_ = true;
  Show(SelectBox, false);
  Show(viewSelectbg, false);
  Show(ScriptBox, true);
  Show(blinkButton, true);
  Show(progressBox, true);
  if (autoBtn) autoBtn->object().SetActive(true);
  isTouch_ = true;
  if (TouchButton) TouchButton->interactable = true;
  app().transcript().Write("chose", std::to_string(n + 1));
  // Runs the branch's first step right away, so the player need not touch again after choosing.
  TouchScript();
}

void GetScript::EndBranch(const char* logText) {
  Log::Info(logText);
  // Continues behind the whole question. With answers at 10 and 13 and the end at 20, the first
  // branch runs from 11, meets 13 and goes on at 21.
  GoTo(endAnswerPoint_ + 1);
  selectOn_ = false;
  SelectIng_ = false;
  // The next question fills this list from index 0, so old positions must not stay in front of its
  // answers.
  answerIndex_.clear();
}

// ---------------------------------------------------------------------------------------------
// Stage

std::shared_ptr<engine::Bundle> GetScript::ResourceBundle(int slot, const std::string& name) {
  std::shared_ptr<engine::Bundle> bundle;
  Resource_Down* bundles = object().GetComponent<Resource_Down>();
  // A slot without a bundle type, a missing Resource_Down or a failed lookup all give null.
  // Callers return on null, so a missing bundle leaves the picture or sound as it was.
  if (auto type = BundleTypeAt(slot); type && bundles) bundle = bundles->LookUp(*type);
  if (!bundle) Log::Warning(Cat(name, " NULL!!!!"));
  return bundle;
}

void GetScript::GetBackground(const std::string& name) {
  Log::Info("GetBackGround Start");
  auto bundle = ResourceBundle(SlotOf(BundleType::BackGround), name);
  if (!bundle) return;
  auto sprite = bundle->LoadSprite(name);
  if (bg) bg->sprite = sprite;
  // Left empty when the bundle has no such picture, so the transcript and the illustration flag
  // follow what is really on screen.
  shownBackground_ = sprite ? name : std::string();
  backgroundIsIllustration_ = false;
  if (FadeAni* fade = bg ? bg->object().GetComponent<FadeAni>() : nullptr) fade->StartFadeAnim();
}

void GetScript::GetSubImg(const std::string& name) {
  auto bundle = ResourceBundle(SlotOf(BundleType::SubImg), name);
  if (!bundle) return;
  auto sprite = bundle->LoadSprite(name);
  engine::Image* image = subImg ? subImg->GetComponent<engine::Image>() : nullptr;
  if (!image) return;
  image->sprite = sprite;
  // Without a picture the sub image shows nothing rather than a plain box.
  image->color = sprite ? engine::Color::White() : engine::Color::Clear();
  shownImage_ = sprite ? name : std::string();
}

void GetScript::GetEffectsound(const std::string& name) {
  auto bundle = ResourceBundle(SlotOf(BundleType::EffectSound), name);
  if (!bundle) return;
  auto clip = bundle->LoadAudio(name);
  if (clip && SoundManager::ins) SoundManager::ins->PlayEffect(clip);
}

void GetScript::GetBacksound(const std::string& name) {
  auto bundle = ResourceBundle(SlotOf(BundleType::BackSound), name);
  if (!bundle) return;
  auto clip = bundle->LoadAudio(name);
  if (clip && SoundManager::ins) SoundManager::ins->PlayBGM(clip);
}

void GetScript::HideAllPuppets() {
  for (auto& puppet : PuppetBundle) Show(puppet, false);
}

void GetScript::ShowPuppetLine(const std::string& payload) {
  auto order = ParsePuppetPayload(payload);
  if (!order) {
    Log::Warning(Cat("puppet line without \"_\" skipped: ", payload));
    return;
  }
  if (order->clearAll) {
    HideAllPuppets();
    return;
  }
  // A name without a slot keeps the previous one, and the motion and later costume lines go to
  // that slot.
  if (auto slot = PuppetSlot(order->name)) curPuppet_ = *slot;
  Show(subImg, false);
  Show(PuppetBox, true);
  GetPuppet(order->name, order->motion);
}

void GetScript::GetPuppet(const std::string& name, const std::string& motion) {
  Log::Info(Cat("GetPuppet ", name, " ", motion));
  bool shown = false;
  for (auto& puppet : PuppetBundle) {
    engine::Object* o = puppet.get();
    if (!o) continue;
    // Every puppet is set in this pass, so showing one also hides the others; an unknown name
    // hides them all.
    o->SetActive(o->name() == name);
    shown = shown || o->name() == name;
  }
  PlayPuppetMotion(curPuppet_, name, motion, WObj ? WObj->GetComponent<W_MotionPlayer>() : nullptr);
  // Taken over only when a puppet was found, since StageNow reports this motion together with the
  // visible puppet.
  if (shown) puppetMotion_ = motion;
}

void GetScript::ApplyCostume(const std::string& payload) {
  auto order = ParseCostumePayload(payload);
  if (!order) {
    Log::Warning(Cat("costume line without \"_\" skipped: ", payload));
    return;
  }
  Log::Info(Cat("의상바꾸어질 캐릭터: ", order->puppet));
  Log::Info(Cat("의상바꾸어질 아이디: ", order->costume));
  // The costume goes to the current slot, not to one looked up from the name in the payload, so
  // the puppet line has to run first.
  ChangePuppetCostume(curPuppet_, payload, order->costume == "1");
  stageTranscript_.NoteCostume(curPuppet_, payload);
}

void GetScript::SideIllust() {
  app().scenes().Load("Gallery");
}

void GetScript::Illust(const std::string& name) {
  StartTask(PostGallery(name));
}

// Reports a seen illustration to the server. The story does not wait for it, and a failure is only
// logged. The name is taken by value because the script line it came from may be gone before the
// reply arrives.
engine::Task<> GetScript::PostGallery(std::string name) {
  engine::FormFields form = {{"mode", "setGallery"},
                             {"uid", ServerTool::GetUID()},
                             {"service", ServerTool::service},
                             {"illustration", name},
                             {"ch", StoryManager::ch()}};
  Reply reply = co_await ApiPost(app(), "set_proceed.php", std::move(form));
  if (reply.Failed())
    Log::Warning(Cat("setGallery : ", reply.error));
  else if (reply.text == "ok")
    Log::Info("illust save ok");
  else
    Log::Info("fail");
}

// ---------------------------------------------------------------------------------------------
// Resumed game

void GetScript::RebuildStage() {
  // The order matters: the puppet line selects the slot the costume needs, and it also hides the
  // sub image, which is therefore restored last.
  Log::Info("Load Set Start");
  const StoryStage& stage = Session().stage();
  if (!stage.background.empty()) GetBackground(stage.background);
  if (!stage.music.empty()) GetBacksound(stage.music);
  if (!stage.place.empty()) ShowPlace(stage.place);
  // The saved puppet and costume lines are played as the script plays them.
  if (!stage.puppet.empty()) {
    Log::Info(stage.puppet);
    ShowPuppetLine(stage.puppet);
  } else {
    HideAllPuppets();
  }
  if (!stage.costume.empty()) ApplyCostume(stage.costume);
  // A save records "99" when the sub image was not on screen; any other name was in front
  // of the puppets, as the sub image line that showed it left them.
  if (stage.subImage == kSubImageHidden) {
    Show(subImg, false);
  } else if (!stage.subImage.empty()) {
    ShowSubImage(stage.subImage);
  }
}

int GetScript::ResumeLine() const {
  // A saved line number does not hold the gathered answers, so the question has to be run again
  // from its start.
  if (engine::ActiveInHierarchy(SelectBox)) return questionLine_;
  return textLine_ >= 0 ? textLine_ : curLine();
}

}  // namespace game
