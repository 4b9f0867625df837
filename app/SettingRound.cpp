/*
 * Plays the settings panel as a chain of steps, at most one per call of Act. Calls made outside
 * the scene "Main" leave the step and its wait count alone, and an open message is closed before
 * the step gets its turn. A step whose control is not shown stays in place and counts the call;
 * when its waits run out, the round goes on without it.
 */
#include "app/SettingRound.h"

#include "app/ShownControls.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "game/common/GameManager.h"

namespace velmora {

using engine::Cat;
using engine::Log;

namespace {

constexpr int kMaxWaits = 10;  // calls a step waits for what it needs before it is skipped
const std::string kPanel = "KeepGoingObject/PopUp/Setting/";

bool Press(engine::App& app, const std::string& path) {
  engine::Button* button = ShownButton(app, path);
  if (!button) return false;
  Log::Info(Cat("autoplay: settings presses ", path));
  button->Click();
  return true;
}

}  // namespace

bool SettingRound::Act(engine::App& app) {
  if (step_ == Step::Done) return false;
  if (app.scenes().Current() != "Main") return true;
  if (Press(app, "KeepGoingObject/PopUp/popup/ok")) return true;  // a message: read, closed
  auto next = [&](Step step) {
    waits_ = 0;
    step_ = step;
    return true;
  };
  auto wait = [&](Step skipTo) {
    // With a limit of 10, nine fruitless calls keep the step and the tenth moves on, the count
    // back at 0.
    if (++waits_ < kMaxWaits) return true;
    Log::Warning("autoplay: the settings panel did not show what it waited for; going on");
    return next(skipTo);
  };
  switch (step_) {
    case Step::Open:
      if (!Press(app, "Main/Buttons/Setting")) return wait(Step::Done);
      return next(Step::Name);
    case Step::Name: {
      engine::Object* o = app.FindObject(kPanel + "frame/Username");
      auto* field = o ? o->GetComponent<engine::InputField>() : nullptr;
      if (!field || !o->ActiveInHierarchy()) return wait(Step::Done);
      // Set again on each retry, so the field holds the new name when ChangeName is pressed.
      field->SetText(AutoplayNewName(game::GameManager::IsGlobal()));
      if (!Press(app, kPanel + "frame/ChangeName")) return wait(Step::Language);
      return next(Step::Confirm);
    }
    case Step::Confirm:
      if (!Press(app, kPanel + "username_popup/ok")) return wait(Step::Language);
      return next(Step::Language);
    // kPanel without its last slash names the panel object itself. Reopening keeps the step, so
    // the next call looks for LangBtn.
    case Step::Language:
      // A name change short of coins went by the shop, which closed the panel: open it again.
      if (engine::Object* panel = app.FindObject(kPanel.substr(0, kPanel.size() - 1));
          panel && !panel->ActiveInHierarchy() && Press(app, "Main/Buttons/Setting"))
        return true;
      if (!Press(app, kPanel + "frame/LangBtn")) return wait(Step::Save);
      return next(Step::Choose);
    case Step::Choose:
      if (!Press(app, kPanel + "langPanel/langGenPos/" + language_))
        return wait(Step::CloseLanguage);
      return next(Step::CloseLanguage);
    case Step::CloseLanguage:
      Press(app, kPanel + "langPanel/close");
      return next(Step::Save);
    case Step::Save:
      // Both presses fall in one call, and a missing button is passed over, not waited for.
      Press(app, kPanel + "frame/fastBtn");
      Press(app, kPanel + "frame/SaveBtn");
      return next(Step::Close);
    case Step::Close:
      Press(app, kPanel + "frame/CloseBtn");
      step_ = Step::Done;
      return false;
    case Step::Done:
      return false;
  }
  return false;
}

}  // namespace velmora
