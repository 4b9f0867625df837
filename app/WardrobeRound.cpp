#include "app/WardrobeRound.h"

#include <charconv>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "rules/ItemKind.h"

namespace velmora {

using engine::Cat;
using engine::Log;

namespace {

constexpr const char* kPanel = "MyVellUI/ItemPanel/CenterTarget";
constexpr const char* kGrid = "MyVellUI/ItemPanel/CenterTarget/ItemContents/Grid";
// The tabs in the order the round plays them.
constexpr rules::ItemKind kTabs[] = {rules::ItemKind::Clothes, rules::ItemKind::Accessory,
                                     rules::ItemKind::Background};
constexpr size_t kTabCount = std::size(kTabs);
constexpr int kMaxWaits = 3;  // quiet calls a step waits for the screen before going on

// The whole text has to be a number: "300" gives 300, while "owned", "1,200" and an empty text
// give nullopt, which lets Choose tell a price from a state.
std::optional<int> Number(std::string_view text) {
  int n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return n;
}

// The object at "Root/child/..." if it is shown.
engine::Object* Shown(engine::App& app, std::string_view path) {
  size_t slash = path.find('/');
  engine::Object* root = app.FindObject(std::string(path.substr(0, slash)));
  engine::Object* o =
      root && slash != std::string_view::npos ? root->Find(path.substr(slash + 1)) : root;
  return o && o->ActiveInHierarchy() ? o : nullptr;
}

WardrobeRound::Action Press(engine::Object* control) {
  WardrobeRound::Action action;
  action.press = control;
  return action;
}

}  // namespace

void WardrobeRound::ReadTranscript(engine::App& app) {
  const auto& lines = app.transcript().Lines();
  if (lines.size() < linesRead_) linesRead_ = 0;
  for (; linesRead_ < lines.size(); ++linesRead_) {
    std::string_view line = lines[linesRead_];
    auto rest = [&](std::string_view word) { return line.substr(word.size()); };
    if (line.starts_with("tab ")) {
      shownTab_ = rules::ItemKindNamed(rest("tab "));
      items_.clear();
      listFresh_ = false;
    } else if (line.starts_with("item ")) {
      // "item N | ID | STATE"; a list starts again at 1.
      size_t a = line.find(" | "), b = line.rfind(" | ");
      if (a == std::string_view::npos || a == b) continue;
      if (line.substr(5, a - 5) == "1") items_.clear();
      items_.push_back(
          {std::string(line.substr(a + 3, b - a - 3)), std::string(line.substr(b + 3))});
      listFresh_ = true;
    } else if (line.starts_with("coins ")) {
      coins_ = Number(rest("coins "));
    } else if (line.starts_with("sidestory ")) {
      if (storyItem_.empty() && OnClothesTab()) storyItem_ = rest("sidestory ");
    } else if (line.starts_with("bought ")) {
      bought_ = bought_ || (!target_.empty() && rest("bought ") == target_);
    } else if (line.starts_with("wear ")) {
      size_t space = line.find(' ', 5);
      worn_ = worn_ || (space != std::string_view::npos && !target_.empty() &&
                        line.substr(space + 1) == target_);
    } else if (line == "view off") {
      viewOff_ = true;
    } else if (line == "view on") {
      viewOn_ = true;
    } else if (line.starts_with("scene ") && (step_ == Step::SideStory || step_ == Step::InStory)) {
      // Only the story the round opened counts, not one played before.
      if (rest("scene ") == "Story") inStory_ = true;
      if (inStory_ && rest("scene ") == "MyVell") backInWardrobe_ = true;
    }
  }
}

// The last "coins" line wins over the label; a label that is not a plain number counts as no
// balance.
std::optional<int> WardrobeRound::Balance(engine::App& app) const {
  if (coins_) return coins_;
  auto* label = Shown(app, "KeepGoingObject/PopUp/CoinState/CoinText");
  auto* text = label ? label->GetComponent<engine::Text>() : nullptr;
  return text ? Number(text->text) : std::nullopt;
}

const WardrobeRound::Item* WardrobeRound::Find(const std::string& id) const {
  for (const Item& item : items_)
    if (item.id == id) return &item;
  return nullptr;
}

// The cheapest item not owned whose price the coins cover; null when there is none.
const WardrobeRound::Item* WardrobeRound::Cheapest(int coins) const {
  const Item* best = nullptr;
  for (const Item& item : items_) {
    auto price = Number(item.state);
    if (!price || *price > coins) continue;
    if (!best || *price < *Number(best->state)) best = &item;
  }
  return best;
}

engine::Object* WardrobeRound::Cell(engine::App& app, const std::string& id,
                                    const char* part) const {
  std::string path = Cat(kGrid, "/", id);
  if (part) path += Cat("/", part);
  return Shown(app, path);
}

bool WardrobeRound::OnClothesTab() const {
  return tab_ < kTabCount && kTabs[tab_] == rules::ItemKind::Clothes;
}

bool WardrobeRound::Waited() {
  if (++waits_ <= kMaxWaits) return false;
  waits_ = 0;
  return true;
}

void WardrobeRound::NextTab(const char* why) {
  Log::Info(
      Cat("autoplay: the wardrobe's ", rules::ItemKindName(kTabs[tab_]), " tab is done: ", why));
  ++tab_;
  target_.clear();
  tried_.clear();
  bought_ = worn_ = tabPressed_ = false;
  waits_ = 0;
  step_ = tab_ < kTabCount ? Step::OpenTab : Step::View;
}

WardrobeRound::Action WardrobeRound::OpenTab(engine::App& app) {
  if (shownTab_ != kTabs[tab_]) {
    if (!tabPressed_) {
      tabPressed_ = true;
      return Press(Shown(app, Cat(kPanel, "/", rules::ItemKindName(kTabs[tab_]), "_tab")));
    }
    if (Waited()) NextTab("the tab did not open");
    return {};
  }
  // A list that does not come leaves nothing to do here: the screen is stuck, and the autoplay
  // leaves it as a player would.
  if (!listFresh_) return {};
  waits_ = 0;
  step_ = Step::TryOn;
  return TryOn(app);
}

WardrobeRound::Action WardrobeRound::TryOn(engine::App& app) {
  if (OnClothesTab() && storyItem_.empty()) {
    // Outfits one by one, until one carries a side story.
    for (const Item& item : items_) {
      if (item.state == "owned" || item.state == "worn" || tried_.count(item.id)) continue;
      tried_.insert(item.id);
      return Press(Cell(app, item.id));
    }
  }
  step_ = Step::Buy;
  return Choose(app);
}

// What to buy: on the clothes tab the side story's item when the balance covers it, else the
// cheapest item the balance covers, tried on first where the tab has not done so.
WardrobeRound::Action WardrobeRound::Choose(engine::App& app) {
  std::optional<int> coins = Balance(app);
  if (!coins) {
    if (Waited()) NextTab("the balance is not on screen");
    return {};
  }
  const Item* best = nullptr;
  if (const Item* story = OnClothesTab() ? Find(storyItem_) : nullptr) {
    if (story->state == "owned" || story->state == "worn") {
      target_ = story->id;
      bought_ = true;  // nothing to buy: wear it
      step_ = Step::Wear;
      return {};
    }
    if (auto price = Number(story->state); price && *price <= *coins) best = story;
  }
  if (!best) best = Cheapest(*coins);
  if (!best) {
    NextTab("nothing here is affordable");
    return {};
  }
  target_ = best->id;
  if (!tried_.count(target_)) {
    tried_.insert(target_);
    return Press(Cell(app, target_));  // on, before it is bought
  }
  Log::Info(Cat("autoplay: buys ", target_, " for ", best->state, " of ", *coins, " coins"));
  step_ = Step::Confirm;
  return Press(Cell(app, target_, "Button"));
}

WardrobeRound::Action WardrobeRound::View(engine::App& app) {
  // A try-on still in force: the wardrobe says so instead of hiding its interface.
  if (engine::Object* notice = Shown(app, "MyVellUI/UIOffPopup/OK")) {
    step_ = Step::Leave;
    return Press(notice);
  }
  if (!viewPressed_) {
    viewPressed_ = true;
    return Press(Shown(app, "MyVellUI/Tools/ViewBtn"));
  }
  if (viewOff_ && !viewOn_) {
    Action touch;
    touch.touchScreen = true;
    return touch;
  }
  if (viewOn_ || Waited()) step_ = Step::Leave;
  return {};
}

engine::Object* WardrobeRound::InItsStory(engine::App& app) {
  ReadTranscript(app);
  // Goes by inStory_, not step_: the transcript can set the flag while step_ is still SideStory,
  // as only Next moves it on to InStory.
  if (!inStory_ || backInWardrobe_ || app.scenes().Current() != "Story") return nullptr;
  return Shown(app, "frontCanvas/sideStoryIllustPopup/CloseBtn");
}

WardrobeRound::Action WardrobeRound::Next(engine::App& app) {
  ReadTranscript(app);
  if (step_ == Step::Done) return {};
  if (!shownTab_) return {};  // the wardrobe has not shown its first tab yet
  // A result popup is closed first, whatever the step; one that ends a purchase without a
  // "bought" line is a purchase that failed.
  if (engine::Object* ok = Shown(app, "MyVellUI/popup/OK")) {
    if (step_ == Step::Confirm && !bought_) NextTab("the purchase failed");
    return Press(ok);
  }
  switch (step_) {
    case Step::OpenTab:
      return OpenTab(app);
    case Step::TryOn:
      return TryOn(app);
    case Step::Buy:
      return Choose(app);
    case Step::Confirm:
      if (bought_) {
        step_ = Step::Wear;
        return {};
      }
      return Press(Shown(app, "MyVellUI/popup2/OK"));  // else: the purchase is under way
    case Step::Wear:
      if (!worn_) return Press(Cell(app, target_));
      if (OnClothesTab() && target_ == storyItem_)
        step_ = Step::SideStory;
      else
        NextTab("bought and worn");
      return {};
    case Step::SideStory:
      if (inStory_) {
        step_ = Step::InStory;
        return {};
      }
      if (engine::Object* buy = Shown(app, "MyVellUI/sideBuyPopup/OK")) return Press(buy);
      return Press(Shown(app, "MyVellUI/SideStoryBtn"));
    case Step::InStory:
      if (backInWardrobe_) NextTab("the side story played back to the wardrobe");
      return {};
    case Step::View:
      return View(app);
    case Step::Leave: {
      Log::Info("autoplay: the wardrobe round is over; leaving by the back key");
      step_ = Step::Done;
      Action back;
      back.backKey = true;
      return back;
    }
    case Step::Done:
      return {};
  }
  return {};
}

}  // namespace velmora
