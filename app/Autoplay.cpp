#include "app/Autoplay.h"

#include "app/SettingRound.h"
#include "app/ShopRound.h"

#include <algorithm>
#include <charconv>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/media/VideoPlayer.h"
#include "engine/render/TouchButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/common/GameManager.h"
#include "game/common/UiText.h"

namespace velmora {

using engine::Cat;
using engine::Log;

namespace {

constexpr double kTouchEvery = 0.5;  // game seconds between touches on the touch button
constexpr double kPickRetry = 0.5;   // game seconds before an answer is tried (again)
constexpr double kQuiet = 1.0;       // game seconds without news before a form action
constexpr int kTapsBeforeClick = 3;  // taps that did not land before the button is clicked

bool IsInside(const engine::Object* ancestor, const engine::Object* node) {
  for (; node; node = node->parent())
    if (node == ancestor) return true;
  return false;
}

engine::PointerPosition CentreOf(const engine::Object& o) {
  engine::Rect r = engine::WorldRectOf(o);
  return {r.x + r.width / 2, r.y + r.height / 2};
}

// Whether a touch at the object's centre reaches it (nothing lies on top).
bool TakesTouch(engine::App& app, const engine::Object& o) {
  engine::PointerPosition c = CentreOf(o);
  engine::Object* hit = engine::EventSystem::Raycast(app, c.x, c.y);
  return hit && IsInside(&o, hit);
}

engine::InputEvent Pointer(engine::InputEvent::Kind kind, engine::PointerPosition at) {
  engine::InputEvent e;
  e.kind = kind;
  e.position = at;
  return e;
}

// A clip that is playing on screen (the intro); players touch it to skip it.
engine::Object* PlayingClip(engine::App& app) {
  for (const auto& entry : engine::CollectDrawOrder(app)) {
    auto* clip = entry.object->GetComponent<engine::VideoPlayer>();
    if (clip && clip->isPlaying() && clip->IsActiveAndEnabled()) return entry.object;
  }
  return nullptr;
}

// The label of a button: the first text under it.
std::string LabelOf(const engine::Object& button) {
  auto* text = button.GetComponentInChildren<engine::Text>();
  return text ? text->text : std::string();
}

}  // namespace

namespace {

// The gallery: each other character's page once, then the chosen character's again (the
// choice is shared with the lobby), then back to the lobby.
LobbyRound::Round GalleryRound() {
  return [pages = std::vector<int>()](engine::App& app) mutable {
    if (pages.empty()) {
      const int chosen = game::GameManager::ins ? game::GameManager::ins->mainSelChar : 1;
      for (int c = 1; c <= 5; ++c)
        if (c != chosen) pages.push_back(c);
      pages.push_back(chosen);
      pages.push_back(0);  // done
    }
    const int page = pages.front();
    if (page == 0) return false;
    pages.erase(pages.begin());
    engine::Object* o = app.FindObject("Gallery/Characters/Char" + std::to_string(page));
    auto* button = o ? o->GetComponent<engine::Button>() : nullptr;
    if (button) button->Click();
    return true;
  };
}

}  // namespace

Autoplay::Autoplay(std::vector<int> answers, std::string language) : answers_(std::move(answers)) {
  lobby_.AddRound("Gallery", GalleryRound());
  lobby_.AddRound("MyVell", [this](engine::App& app) {
    WardrobeRound::Action action = wardrobe_.Next(app);
    if (action.press) {
      PressControl(app, *action.press);
    } else if (action.backKey) {
      PressBackKey();
      return true;  // the back key leaves; the menu bar only if it did not
    } else if (action.touchScreen) {
      if (engine::Object* stage = app.FindObject("MyVell")) Tap(CentreOf(*stage));
    }
    return !wardrobe_.Done();
  });
  lobby_.AddRound("Shop",
                  [round = ShopRound()](engine::App& app) mutable { return round.Act(app); });
  lobby_.SetMainRound([round = SettingRound(std::move(language))](engine::App& app) mutable {
    return round.Act(app);
  });
}

void Autoplay::Tap(engine::PointerPosition at) {
  queued_.push_back({Pointer(engine::InputEvent::Kind::PointerPress, at)});
  queued_.push_back({Pointer(engine::InputEvent::Kind::PointerRelease, at)});
}

void Autoplay::ReadTranscript(engine::App& app) {
  const auto& lines = app.transcript().Lines();
  if (lines.size() < linesRead_) linesRead_ = 0;  // the transcript was cleared
  for (; linesRead_ < lines.size(); ++linesRead_) {
    lastLine_ = app.clock().time;
    escapes_ = 0;  // the screen moved
    const std::string& line = lines[linesRead_];
    lobby_.ReadLine(line);
    if (line.starts_with("choice ")) {
      size_t bar = line.find(" | ");
      int n = 0;
      if (bar == std::string::npos || bar <= 7 ||
          std::from_chars(line.data() + 7, line.data() + bar, n).ec != std::errc())
        continue;
      if (n == 1) choices_.clear();  // a new question
      choices_.push_back({n, line.substr(bar + 3)});
      pickAttempts_ = 0;
      // Answers are placed one by one: pick once they have all been shown.
      nextPick_ = app.clock().time + kPickRetry;
    } else if (line.starts_with("chose ")) {
      if (!choices_.empty()) ++answered_;
      choices_.clear();
    } else if (line.starts_with("scene ")) {
      choices_.clear();
      errorRoundOpen_ = false;  // a new attempt
    } else if (line.starts_with("say ") || line.starts_with("narrate ") ||
               line.starts_with("preview ")) {
      retriesInRow_ = 0;  // the story moved on
      errorRoundsInRow_ = 0;
    } else if (line.starts_with(Cat("popup ", game::Tr("common.error"), " | ")) ||
               line.starts_with(Cat("popup ", game::Tr("boot.network.title"), " | "))) {
      CountErrorPopup();
    }
  }
}

void Autoplay::CountErrorPopup() {
  // Several downloads may fail at once: their popups are one attempt's.
  if (errorRoundOpen_) return;
  errorRoundOpen_ = true;
  if (++errorRoundsInRow_ <= kMaxRetries) return;
  gaveUp_ = gaveUpOnErrors_ = true;
  Log::Warning(Cat("autoplay: an error popup came ", errorRoundsInRow_,
                   " times in a row without the game getting further; giving up"));
}

bool Autoplay::PickAnswer(engine::App& app) {
  if (choices_.empty()) return false;
  if (app.clock().time < nextPick_) return true;
  nextPick_ = app.clock().time + kPickRetry;
  int wanted = answered_ < static_cast<int>(answers_.size()) ? answers_[answered_] : 1;
  if (wanted > static_cast<int>(choices_.size())) wanted = 1;
  const std::string& label = choices_[wanted - 1].label;
  // The button that shows the label: a shown Text with exactly that text, inside a button.
  for (const auto& entry : engine::CollectDrawOrder(app)) {
    auto* text = entry.object->GetComponent<engine::Text>();
    if (!text || text->text != label || !text->IsActiveAndEnabled()) continue;
    auto* button = entry.object->GetComponentInParent<engine::Button>();
    if (!button || !button->IsInteractable()) continue;
    if (++pickAttempts_ > kTapsBeforeClick) {
      Log::Warning(Cat("autoplay: answer ", wanted, " does not take touches; clicking it"));
      button->Click();
    } else if (TakesTouch(app, button->object())) {
      Tap(CentreOf(button->object()));
    } else {
      continue;
    }
    Log::Info(Cat("autoplay: answer ", wanted));
    return true;
  }
  return true;  // the answers are not on screen yet; wait for them
}

bool Autoplay::PressNext(engine::App& app, const std::vector<engine::DrawEntry>& order) {
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    auto* button = it->object->GetComponent<engine::Button>();
    if (!button || !button->IsInteractable() || it->object->name() != "NextBtn") continue;
    if (!TakesTouch(app, *it->object)) continue;
    return Press(*it->object);
  }
  return false;
}

bool Autoplay::Press(engine::Object& button) {
  if (LabelOf(button).find(game::Tr("common.retry")) == std::string::npos) {
    retriesInRow_ = 0;
  } else if (++retriesInRow_ > kMaxRetries) {
    gaveUp_ = true;
    Log::Warning(Cat("autoplay: \"", game::Tr("common.retry"), "\" pressed ", kMaxRetries,
                     " times in a row without getting further; giving up"));
    return true;
  }
  errorRoundOpen_ = false;  // what follows is a new attempt
  ++presses_[button.Path()];
  Tap(CentreOf(button));
  Log::Info(Cat("autoplay: presses ", button.Path()));
  return true;
}

bool Autoplay::FillForm(engine::App& app) {
  auto order = engine::CollectDrawOrder(app);
  if (PressNext(app, order)) return true;
  for (const auto& entry : order) {
    auto* field = entry.object->GetComponent<engine::InputField>();
    if (!field || !field->IsInteractable() || !field->text().empty()) continue;
    if (!TakesTouch(app, entry.object->GetComponent<engine::InputField>()->object())) continue;
    Tap(CentreOf(*entry.object));
    engine::InputEvent text;
    text.kind = engine::InputEvent::Kind::Text;
    text.text = AutoplayName(game::GameManager::IsGlobal());
    engine::InputEvent submit;
    submit.kind = engine::InputEvent::Kind::Key;
    submit.key = engine::InputKey::Submit;
    queued_.push_back({text, submit});
    Log::Info(Cat("autoplay: types into ", entry.object->Path()));
    return true;
  }
  for (const auto& entry : order) {
    auto* toggle = entry.object->GetComponent<engine::Toggle>();
    if (!toggle || !toggle->IsInteractable() || toggle->isOn() || toggle->group) continue;
    if (!TakesTouch(app, *entry.object)) continue;
    Tap(CentreOf(*entry.object));
    Log::Info(Cat("autoplay: ticks ", entry.object->Path()));
    return true;
  }
  // Buttons in turn: the one pressed least so far, the topmost of those; a screen that did
  // not change after a press gets its next button the next time.
  engine::Object* best = nullptr;
  int bestCount = 0;
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    auto* button = it->object->GetComponent<engine::Button>();
    if (!button || !button->IsInteractable() || !TakesTouch(app, *it->object)) continue;
    int count = presses_[it->object->Path()];
    if (!best || count < bestCount) best = it->object, bestCount = count;
  }
  if (!best) return false;
  return Press(*best);
}

void Autoplay::BeforeFrame(engine::App& app) {
  if (gaveUp_ || stuckForGood_ || finished()) return;
  if (!queued_.empty()) {
    for (auto& e : queued_.front()) app.QueueInput(e);
    queued_.pop_front();
    return;
  }
  ReadTranscript(app);
  const double now = app.clock().time;
  engine::Object* clip = PlayingClip(app);
  // A clip playing or a request in flight is work under way, not a screen waiting for the
  // player: pressing buttons then would press reload or retry in the middle of it.
  if (clip || app.HasPendingWork()) lastBusy_ = now;
  if (now - std::max({lastLine_, lastBusy_, lastEscape_}) >= kStuckSeconds) {
    LeaveStuckScreen(app);
    return;
  }
  if (PickAnswer(app)) return;
  if (now >= nextTouch_) {
    nextTouch_ = now + kTouchEvery;
    if (clip) {
      Tap(CentreOf(*clip));
      Log::Info(Cat("autoplay: touches ", clip->Path(), " to skip it"));
      return;
    }
    if (auto target = engine::FindTouchButton(app)) {
      Tap(target->point);
      ++touches_;
      return;
    }
  }
  if (now - lastLine_ < kQuiet || now - lastBusy_ < kQuiet || now < nextForm_) return;
  nextForm_ = now + kQuiet;
  if (engine::Object* notice = wardrobe_.InItsStory(app)) {
    PressControl(app, *notice);
    return;
  }
  if (PlayLobby(app)) return;
  FillForm(app);
}

bool Autoplay::PlayLobby(engine::App& app) {
  if (!lobby_.Handles(app)) return false;
  bool backKey = false;
  engine::Object* button = lobby_.Next(app, backKey);
  if (backKey) {
    PressBackKey();
    return true;
  }
  if (!button) return app.scenes().Current() != "Story";  // the story plays on by itself
  return PressControl(app, *button);
}

void Autoplay::PressBackKey() {
  engine::InputEvent press, release;
  press.kind = engine::InputEvent::Kind::BackPress;
  release.kind = engine::InputEvent::Kind::BackRelease;
  queued_.push_back({press});
  queued_.push_back({release});
  Log::Info("autoplay: presses the back key");
}

// A player facing a screen that does nothing presses back, and when that does not help, takes
// the menu bar home; the two in turn until the screen moves or kMaxEscapes tries are spent.
void Autoplay::LeaveStuckScreen(engine::App& app) {
  const std::string& scene = app.scenes().Current();
  lastEscape_ = app.clock().time;
  errorRoundOpen_ = false;  // what follows is a new attempt
  if (escapes_ == 0) stuck_.push_back(scene);
  if (++escapes_ > kMaxEscapes) {
    stuckForGood_ = true;
    Log::Warning(Cat("autoplay: ", scene, " stays stuck after ", kMaxEscapes,
                     " tries to leave it; giving up"));
    return;
  }
  choices_.clear();  // answers that never came are not waited for again
  engine::Object* home = nullptr;
  if (escapes_ % 2 == 0)
    if (engine::Object* o = app.FindObject("MenuBar/Bar/Main"); o && o->ActiveInHierarchy())
      if (auto* button = o->GetComponent<engine::Button>(); button && button->IsInteractable())
        home = o;
  Log::Warning(Cat("autoplay: nothing has changed on ", scene, " for ", kStuckSeconds,
                   " s; leaving it by ", home ? "the menu bar" : "the back key"));
  if (home)
    PressControl(app, *home);
  else
    PressBackKey();
}

bool Autoplay::PressControl(engine::App& app, engine::Object& button) {
  if (TakesTouch(app, button)) return Press(button);
  // Something lies on top of it (a cover on its way out): press it as a click would.
  Log::Info(Cat("autoplay: clicks ", button.Path()));
  if (auto* b = button.GetComponent<engine::Button>()) b->Click();
  return true;
}

}  // namespace velmora
