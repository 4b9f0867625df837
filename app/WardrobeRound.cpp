#include "app/WardrobeRound.h"

#include <charconv>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "game/settings/UiText.h"

namespace velmora {

using engine::Cat;
using engine::Log;

namespace {

constexpr const char* kGrid = "MyVellUI/ItemPanel/CenterTarget/ItemContents/Grid";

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

}  // namespace

void WardrobeRound::Finish(const char* why) {
  Log::Info(Cat("autoplay: the wardrobe round is over: ", why));
  step_ = Step::Done;
}

void WardrobeRound::ReadTranscript(engine::App& app) {
  const auto& lines = app.transcript().Lines();
  if (lines.size() < linesRead_) linesRead_ = 0;
  for (; linesRead_ < lines.size(); ++linesRead_) {
    std::string_view line = lines[linesRead_];
    auto rest = [&](std::string_view word) { return line.substr(word.size()); };
    if (line.starts_with("item ")) {
      // "item N | ID | STATE"; a list starts again at 1.
      size_t a = line.find(" | "), b = line.rfind(" | ");
      if (a == std::string_view::npos || a == b) continue;
      if (line.substr(5, a - 5) == "1") items_.clear();
      items_.push_back(
          {std::string(line.substr(a + 3, b - a - 3)), std::string(line.substr(b + 3))});
    } else if (line.starts_with("coins ")) {
      coins_ = Number(rest("coins "));
    } else if (line.starts_with("sidestory ")) {
      if (storyItem_.empty()) storyItem_ = rest("sidestory ");
    } else if (line.starts_with("bought ")) {
      bought_ = bought_ || rest("bought ") == target_;
    } else if (line.starts_with("wear ")) {
      size_t space = line.find(' ', 5);
      worn_ = worn_ || (space != std::string_view::npos && line.substr(space + 1) == target_);
    } else if (line.starts_with("popup " + game::Tr("wardrobe.buy.failed"))) {
      failed_ = true;
    } else if (line.starts_with("scene ") && (step_ == Step::SideStory || step_ == Step::InStory)) {
      // Only the story the round opened counts, not one played before.
      if (rest("scene ") == "Story") inStory_ = true;
      if (inStory_ && rest("scene ") == "MyVell") backInWardrobe_ = true;
    }
  }
}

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

engine::Object* WardrobeRound::Cell(engine::App& app, const std::string& id,
                                    const char* part) const {
  std::string path = Cat(kGrid, "/", id);
  if (part) path += Cat("/", part);
  return Shown(app, path);
}

// What to buy: the side story's item when the balance covers it, else the cheapest item the
// balance covers.
engine::Object* WardrobeRound::Choose(engine::App& app) {
  std::optional<int> coins = Balance(app);
  if (!coins) return nullptr;  // the balance is not on screen yet
  const Item* best = nullptr;
  if (const Item* story = Find(storyItem_)) {
    if (story->state == "owned" || story->state == "worn") {
      target_ = story->id;
      bought_ = true;  // nothing to buy: wear it
      step_ = Step::Wear;
      return nullptr;
    }
    if (auto price = Number(story->state); price && *price <= *coins) best = story;
  }
  for (const Item& item : items_) {
    if (best) break;
    auto price = Number(item.state);
    if (!price || *price > *coins) continue;
    if (!best || *price < *Number(best->state)) best = &item;
  }
  if (!best) {
    Finish("nothing here is affordable");
    return nullptr;
  }
  target_ = best->id;
  Log::Info(Cat("autoplay: buys ", target_, " for ", best->state, " of ", *coins, " coins"));
  step_ = Step::Confirm;
  return Cell(app, target_, "Button");
}

engine::Object* WardrobeRound::InItsStory(engine::App& app) {
  ReadTranscript(app);
  if (!inStory_ || backInWardrobe_ || app.scenes().Current() != "Story") return nullptr;
  return Shown(app, "frontCanvas/sideStoryIllustPopup/CloseBtn");
}

engine::Object* WardrobeRound::Next(engine::App& app) {
  ReadTranscript(app);
  if (items_.empty()) return nullptr;  // the first list is not on screen yet
  // A result popup is closed first, whatever the step.
  if (engine::Object* ok = Shown(app, "MyVellUI/popup/OK")) {
    if (failed_) Finish("the purchase failed");
    return ok;
  }
  switch (step_) {
    case Step::TryOn:
      if (!storyItem_.empty()) {
        step_ = Step::Buy;
        return nullptr;
      }
      for (const Item& item : items_) {
        if (item.state == "owned" || item.state == "worn" || tried_.count(item.id)) continue;
        tried_.insert(item.id);
        return Cell(app, item.id);
      }
      step_ = Step::Buy;  // nothing here carries a side story
      return nullptr;
    case Step::Buy:
      return Choose(app);
    case Step::Confirm:
      if (bought_) {
        step_ = Step::Wear;
        return nullptr;
      }
      return Shown(app, "MyVellUI/popup2/OK");  // else: the purchase is under way
    case Step::Wear:
      if (!worn_) return Cell(app, target_);
      step_ = target_ == storyItem_ ? Step::SideStory : Step::Done;
      if (step_ == Step::Done) Finish("bought and worn; no side story it can open");
      return nullptr;
    case Step::SideStory:
      if (inStory_) {
        step_ = Step::InStory;
        return nullptr;
      }
      if (engine::Object* buy = Shown(app, "MyVellUI/sideBuyPopup/OK")) return buy;
      return Shown(app, "MyVellUI/SideStoryBtn");
    case Step::InStory:
      if (backInWardrobe_) Finish("the side story played back to the wardrobe");
      return nullptr;
    case Step::Done:
      return nullptr;
  }
  return nullptr;
}

}  // namespace velmora
