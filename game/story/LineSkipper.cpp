#include "game/story/LineSkipper.h"

#include <algorithm>

#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"
#include "game/common/GameManager.h"
#include "game/story/GetScript.h"
#include "game/story/HistoryPanel.h"
#include "game/story/Reach.h"
#include "game/story/ScriptLine.h"
#include "game/story/StoryManager.h"

namespace game {

using engine::ActiveInHierarchy;
using engine::InputKey;

namespace {

// Whether a text or a question is still to come from `from` on; once none is, the line on screen
// is the episode's last (what follows it ends the episode or leaves the story). Inside an
// answer's branch, the branch ends at the next answer and play goes on at `afterQuestion`.
bool TextAhead(const std::vector<std::string>& lines, int from, int afterQuestion) {
  for (int i = std::max(from, 0); i < static_cast<int>(lines.size()); ++i) {
    ScriptLine line = ClassifyLine(lines[i]);
    switch (line.kind) {
      case LineKind::PlayerLine:
      case LineKind::SpeakerLine:
      case LineKind::Narration:
        if (!line.payload.empty()) return true;
        break;
      case LineKind::Answer:
      case LineKind::QuestionEnd:
        if (afterQuestion < 0) return true;
        i = afterQuestion - 1;
        afterQuestion = -1;
        break;
      case LineKind::QuestionStart:
        return true;
      case LineKind::Leave:
        return false;
      default:
        break;
    }
  }
  return false;
}

}  // namespace

void LineSkipper::Awake() {
  reads_.emplace(app().dataDir() / kFileName);
}

void LineSkipper::SetSkipping(bool on) {
  if (on == skipping_) return;
  skipping_ = on;
  if (skipBtn) {
    if (auto* image = skipBtn->object().GetComponent<engine::Image>())
      image->sprite = on ? skip_on : skip_off;
  }
  app().transcript().Write("skip", on ? "on" : "off");
}

void LineSkipper::Stop() {
  if (!skipping_) return;
  if (skipBtn && skipBtn->isOn())
    skipBtn->SetIsOn(false);  // its listener turns skipping off
  else
    SetSkipping(false);
}

void LineSkipper::NoteChoice(const std::string& answer) {
  if (HistoryPanel* panel = history.get()) panel->AddChoice(answer);
}

void LineSkipper::LateUpdate() {
  NoteShownLine();
  SkipStep();
}

// Known once the script is in (it names the episode the server gave).
const std::string& LineSkipper::Episode() {
  if (episode_.empty())
    episode_ = ReadLines::EpisodeKey(std::string(StoryManager::story()), StoryManager::ch(),
                                     StoryManager::ep(), GameManager::CurrentLang());
  return episode_;
}

void LineSkipper::NoteShownLine() {
  GetScript* s = script.get();
  if (!s || s->shownLine() < 0 || s->shownLine() == lastShown_) return;
  lastShown_ = s->shownLine();
  lastWasRead_ = !reads_->Add(Episode(), lastShown_);
  if (HistoryPanel* panel = history.get())
    panel->AddLine(s->whoText ? s->whoText->text : std::string(), s->orignText());
}

void LineSkipper::SkipStep() {
  GetScript* s = script.get();
  const bool held = app().input().Held(InputKey::Ctrl);
  if (!s || (!skipping_ && !held) || s->tBuf().empty()) return;
  const bool atLastLine =
      !s->isPrintText() &&
      !TextAhead(s->tBuf(), GetScript::curLine(), s->selectOn() ? s->endAnswerPoint() + 1 : -1);
  if (ActiveInHierarchy(s->SelectBox) || ActiveInHierarchy(s->nextBtnArea) || atLastLine)
    return Stop();
  // Whatever covers the story (menu, history, popup) holds the skip until it is gone.
  if (!touchArea || !s->TouchButton || !s->TouchButton->IsInteractable() ||
      !Reachable(app(), *touchArea))
    return;
  if (!held) {
    // A line being typed is not marked yet; one shown whole is, so its earlier state counts.
    const bool read = s->isPrintText() ? reads_->Contains(Episode(), s->textLine())
                                       : s->textLine() != lastShown_ || lastWasRead_;
    if (!read) return Stop();
  }
  s->TouchScript();
}

}  // namespace game
