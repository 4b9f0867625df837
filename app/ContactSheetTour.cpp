/*
 * Walks through a fixed table of visits, each a list of controls to press, to bring up screens for
 * the contact sheet. Act takes at most one step a frame: it reads the new transcript lines, picks
 * the first visit that is due, presses a control and waits for the line that confirms it.
 * ReadTranscript moves step_ on when that line comes, and a wait that runs out ends the visit
 * through GiveUp. The scene and open gallery cells read from the transcript help decide when a
 * visit is due and what it presses.
 */
#include "app/ContactSheetTour.h"

#include <charconv>

#include "app/Autoplay.h"
#include "app/ShownControls.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/common/UiText.h"
#include "game/story/StoryManager.h"

namespace velmora {

using engine::Cat;
using engine::Log;

namespace {

constexpr double kQuietSeconds = 1.0;  // game seconds without a new line before the next press
constexpr double kStoryQuiet = 0.3;    // in a story, a line that has just shown is enough
constexpr double kAwaitSeconds = 6;    // game seconds a press waits for its line
// Stands in a path for a cell number that is known only when the press is made.
const char* const kOpenCell = "{open}";

}  // namespace

bool IsBareMainScreen(engine::App& app) {
  if (app.scenes().Current() != "Main") return false;
  if (Shown(app, "Main/tableContents")) return false;
  // An image over 80 percent or more of the canvas counts as a screen lying on top: with 1000 by
  // 2000 units, that is an area of 1,600,000 or more.
  const float canvasArea = static_cast<float>(app.input().screenWidth * app.input().screenHeight);
  for (engine::Object* root : app.Roots()) {
    if (root->name() == "Main" || root->name() == "MenuBar" || !root->activeSelf()) continue;
    for (engine::Image* image : root->GetComponentsInChildren<engine::Image>(false)) {
      engine::Rect r = engine::WorldRectOf(image->object());
      if (r.width * r.height >= 0.8f * canvasArea) return false;
    }
  }
  return true;
}

ContactSheetTour::ContactSheetTour() {
  const std::string menu = "frontCanvas/MenuBtn", list = "MenuCanvas/Menulist/";
  // current_ points into this vector, so it must not grow or be replaced once a visit has begun.
  visits_ = {
      {"notice", {{"Main/Buttons/Notice", "", false, "news.notice"}, {"MainPopups/popup/ok", ""}}},
      {"gallery full view",
       {{std::string("Gallery/Cells/Cell") + kOpenCell, "panel illustration"},
        {"Gallery/OriginImage", ""}}},
      {"story panels",
       {{"frontCanvas/historyBtn", "history "},
        {"", "history closed"},
        {menu, "panel menu"},
        {list + "Save", "panel save"},
        {"MenuCanvas/SavePanel/BackBtn", ""},
        {menu, "panel menu"},
        {list + "Load", "panel load"},
        {"MenuCanvas/LoadUI/Back", ""},
        {menu, "panel menu"},
        {list + "Setting", "panel settings"},
        {"MenuCanvas/SettingUI/BackBtn", ""},
        {"frontCanvas/CoinBtn", "panel coin shop"},
        {"KeepGoingObject/PopUp/Shop/BackBtn", ""},
        {"KeepGoingObject/PopUp/CoinState/BackBtn", "", true}}},
  };
}

std::vector<std::string> ContactSheetTour::missed() const {
  std::vector<std::string> all = missed_;
  // GiveUp sets made as well, so a visit given up is not listed twice.
  for (const Visit& visit : visits_)
    if (!visit.made) all.push_back(Cat(visit.name, ": the play never came to it"));
  return all;
}

void ContactSheetTour::ReadTranscript(engine::App& app) {
  const auto& lines = app.transcript().Lines();
  if (lines.size() < linesRead_) linesRead_ = 0;
  for (; linesRead_ < lines.size(); ++linesRead_) {
    const std::string& line = lines[linesRead_];
    // This is when the line is read, not when it was written. A line that came while the sheet
    // held the game starts its quiet time only now.
    lastLine_ = app.clock().time;
    if (line.starts_with("scene ")) {
      scene_ = line.substr(6);
      lineShown_ = false;
      openCells_.clear();
    } else if (line.starts_with("say ") || line.starts_with("narrate ")) {
      lineShown_ = true;
    } else if (line.starts_with("gallery ")) {
      // "gallery K | STATE", K from 1 on each page.
      int cell = 0;
      std::from_chars(line.data() + 8, line.data() + line.size(), cell);
      // Cell 1 begins a page, so the cells of the page before are dropped. "gallery 3 | open" then
      // adds 3.
      if (cell == 1) openCells_.clear();
      if (line.ends_with("| open")) openCells_.push_back(cell);
    }
    // Clearing awaiting_ lets a press use up one line only, so a second match cannot skip a step.
    if (current_ && awaiting_ && line.starts_with(awaited_)) {
      awaiting_ = false;
      ++step_;
    }
  }
}

bool ContactSheetTour::Quiet(engine::App& app, double seconds) const {
  return !app.HasPendingWork() && app.clock().time - lastLine_ >= seconds;
}

// In a story, scene_ must agree with the current scene: until the new scene line is read,
// lineShown_ still speaks of the scene before.
bool ContactSheetTour::Due(engine::App& app, const Visit& visit) const {
  const std::string& scene = app.scenes().Current();
  if (visit.name == "notice") return IsBareMainScreen(app) && Quiet(app, kQuietSeconds);
  if (visit.name == "gallery full view")
    return scene == "Gallery" && !openCells_.empty() && !Shown(app, "Gallery/OriginImage") &&
           Quiet(app, kQuietSeconds);
  // The first episode of a route: its menu has every entry (the prologue's has no load).
  return scene == "Story" && scene_ == "Story" && game::StoryManager::story() == "main" &&
         lineShown_ && ShownButton(app, "frontCanvas/MenuBtn") && Quiet(app, kStoryQuiet);
}

void ContactSheetTour::GiveUp(const std::string& why) {
  Log::Warning(Cat("contact sheet: the ", current_->name, " visit is given up: ", why));
  missed_.push_back(Cat(current_->name, ": ", why));
  current_->made = true;
  current_ = nullptr;
}

bool ContactSheetTour::Act(engine::App& app, Autoplay& autoplay) {
  // Read before the time limit is tested: the awaited line may have come while the sheet held the
  // game and Act was not called, and the visit would otherwise be given up.
  ReadTranscript(app);
  if (!current_) {
    for (Visit& visit : visits_)
      if (!visit.made && Due(app, visit)) {
        current_ = &visit;
        step_ = 0;
        awaiting_ = false;
        Log::Info(Cat("contact sheet: visits the ", visit.name));
        break;
      }
    if (!current_) return false;
  }
  const double now = app.clock().time;
  if (awaiting_) {
    if (now - pressedAt_ > kAwaitSeconds) GiveUp(Cat("no \"", awaited_, "\" line came"));
    return true;
  }
  if (step_ >= current_->steps.size()) {
    // Returning false hands this same frame back to autoplay.
    current_->made = true;
    current_ = nullptr;
    return false;
  }
  // The screen the last press opened has been kept (the sheet holds the game until then); the
  // next press waits until the game is quiet, as a player reads before touching again.
  if (!autoplay.idle() || !Quiet(app, scene_ == "Story" ? kStoryQuiet : kQuietSeconds)) return true;
  const Step& step = current_->steps[step_];
  if (step.press.empty()) {
    autoplay.PressBackKey();
  } else {
    std::string path = step.press;
    // With open cells 3 and 5, "Gallery/Cells/Cell{open}" becomes "Gallery/Cells/Cell3".
    if (size_t at = path.find(kOpenCell); at != std::string::npos)
      path.replace(at, std::string(kOpenCell).size(),
                   std::to_string(openCells_.empty() ? 1 : openCells_.front()));
    engine::Button* button = ShownButton(app, path);
    if (!button) {
      if (step.optional) {
        ++step_;
        return true;
      }
      GiveUp(Cat(path, " is not there to press"));
      return true;
    }
    autoplay.PressControl(app, button->object());
  }
  pressedAt_ = now;
  awaited_ = step.popupTitle ? Cat("popup ", game::Tr(step.popupTitle), " |") : step.awaits;
  // A step that awaits no line is done with the press itself; only the quiet test above holds back
  // the next one.
  if (awaited_.empty())
    ++step_;
  else
    awaiting_ = true;
  return true;
}

}  // namespace velmora
