#pragma once
// The wardrobe's own round for --autoplay, played the way a player new to it would, once the
// wardrobe ("MyVell") shows its first list:
//  - clothes: it tries on the items not owned one by one until one carries a side story, buys
//    that one when the balance covers it (else the cheapest it can afford), wears it, opens the
//    character's side story and plays it back to the wardrobe;
//  - accessory, then background: it opens the tab, tries on the cheapest item it can afford,
//    buys it and wears it (a tab with nothing affordable is only looked at);
//  - then it uses the view mode once (the interface hidden until a touch brings it back) and
//    leaves by the back key.
// It plugs into the lobby's round (LobbyRound::AddRound) and only says what to do next; the
// autoplay does it as a player's touch or key.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "rules/ItemKind.h"

namespace engine {
class App;
class Object;
}  // namespace engine

namespace velmora {

class WardrobeRound {
 public:
  struct Action {
    engine::Object* press = nullptr;  // a control to touch
    bool backKey = false;             // the back key
    bool touchScreen = false;         // a touch anywhere (the view mode ends at one)
  };
  // Reads the transcript and says what to do now; an empty action: wait.
  Action Next(engine::App& app);
  // In the side story the round opened: what to press there (its illustration notice, which
  // covers the story at its start), or null to let the story play.
  engine::Object* InItsStory(engine::App& app);
  bool Done() const { return step_ == Step::Done; }

 private:
  enum class Step { OpenTab, TryOn, Buy, Confirm, Wear, SideStory, InStory, View, Leave, Done };
  struct Item {
    std::string id, state;  // state: "owned", "worn" or the price
  };
  void ReadTranscript(engine::App& app);
  std::optional<int> Balance(engine::App& app) const;
  const Item* Find(const std::string& id) const;
  const Item* Cheapest(int coins) const;
  engine::Object* Cell(engine::App& app, const std::string& id, const char* part = nullptr) const;
  Action OpenTab(engine::App& app);
  Action TryOn(engine::App& app);
  Action Choose(engine::App& app);
  Action View(engine::App& app);
  // Whether the part of the round being played is the clothes tab's (the side story's tab).
  bool OnClothesTab() const;
  // Waits a few calls for what the step needs; then goes on without it.
  bool Waited();
  void NextTab(const char* why);

  Step step_ = Step::OpenTab;
  size_t tab_ = 0;  // the tab this part of the round plays (kTabs)
  size_t linesRead_ = 0;
  std::optional<rules::ItemKind> shownTab_;  // the tab on screen, from its "tab" line
  std::vector<Item> items_;                  // the list on screen, as its "item" lines said
  bool listFresh_ = false;                   // items_ came after the tab on screen opened
  bool tabPressed_ = false;
  int waits_ = 0;
  std::set<std::string> tried_;
  std::string storyItem_;  // the item whose side story the round opens
  std::string target_;     // the item being bought and worn
  std::optional<int> coins_;
  bool bought_ = false, worn_ = false;
  bool inStory_ = false, backInWardrobe_ = false;
  bool viewPressed_ = false, viewOff_ = false, viewOn_ = false;
};

}  // namespace velmora
