/*
 * Takes the shop through the item tab, the free list and the offerwall, pressing at most one
 * button per call of Act. Messages are looked for ahead of the step switch, so they are closed
 * between steps and also after the last one. A step that waits too long jumps ahead to the free
 * tab, the offerwall or the end.
 */
#include "app/ShopRound.h"

#include "app/ShownControls.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace velmora {

using engine::Cat;
using engine::Log;

namespace {

constexpr int kMaxWaits = 10;  // calls a step waits for its panel before it is skipped

bool Press(engine::App& app, const std::string& path) {
  engine::Button* button = ShownButton(app, path);
  if (!button) return false;
  Log::Info(Cat("autoplay: shop presses ", path));
  button->Click();
  return true;
}

}  // namespace

bool ShopRound::Act(engine::App& app) {
  // Outside the shop no step or wait is used up.
  if (app.scenes().Current() != "Shop") return !Done();
  // Messages first, as a player reads and closes them.
  if (Press(app, "KeepGoingObject/PopUp/popup/ok")) return true;
  if (Press(app, "Shop/popup/ok")) return true;
  auto wait = [&](Step next) {
    if (++waits_ < kMaxWaits) return true;
    Log::Warning("autoplay: the shop did not show what it waited for; going on");
    waits_ = 0;
    step_ = next;
    return true;
  };
  switch (step_) {
    case Step::ItemTab:
      // The step moves on before the press, so the tab is tried once and BuySlot does the waiting.
      step_ = Step::BuySlot;
      if (!Shown(app, "Shop/shop")) Press(app, "Shop/ShopTab");
      return true;
    case Step::BuySlot:
      if (!Press(app, "Shop/shop/slotRow/SlotItem")) return wait(Step::FreeTab);
      // waits_ carries over: after 4 waits for SlotItem, popup2 gets 5 more and the sixth skips
      // it.
      step_ = Step::ConfirmSlot;
      return true;
    case Step::ConfirmSlot:
      if (!Press(app, "Shop/popup2/ok")) return wait(Step::FreeTab);
      waits_ = 0;
      step_ = Step::FreeTab;
      return true;
    case Step::FreeTab:
      Press(app, "Shop/FreeTab");
      step_ = Step::Entries;
      return true;
    case Step::Entries: {
      engine::Object* list = app.FindObject("Shop/free/FreeItemPos");
      if (!list || !list->ActiveInHierarchy()) return wait(Step::Offerwall);
      const auto& children = list->children();
      for (size_t i = 1; i < children.size(); ++i) {
        const std::string& name = children[i]->name();
        if (tapped_.count(name) || children[i]->IsDestroyPending()) continue;
        // Marked before the press, so an entry that cannot be pressed is not tried again and the
        // loop goes on to the next.
        tapped_.insert(name);
        if (Press(app, "Shop/free/FreeItemPos/" + name)) return true;
      }
      waits_ = 0;
      step_ = Step::Offerwall;
      return true;
    }
    case Step::Offerwall:
      if (!Press(app, "Shop/free/freeCharge")) return wait(Step::Done);
      waits_ = 0;
      step_ = Step::Offers;
      return true;
    case Step::Offers: {
      // Joined offers are not remembered: a row is passed over only while its join button takes no
      // press or its destruction is pending.
      engine::Object* offers = app.FindObject("OfferwallView/frame/Offers");
      if (!offers || !offers->ActiveInHierarchy()) return wait(Step::Done);
      for (const auto& row : offers->children())
        if (!row->IsDestroyPending() &&
            Press(app, "OfferwallView/frame/Offers/" + row->name() + "/join"))
          return true;
      Press(app, "OfferwallView/frame/close");
      step_ = Step::Done;
      return true;  // the withdrawal's message comes next
    }
    case Step::Done:
      return false;
  }
  return false;
}

}  // namespace velmora
