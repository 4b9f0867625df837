#pragma once
// The wardrobe's own round for --autoplay, played the way a player new to it would: once the
// wardrobe ("MyVell") shows its first list, it tries on the items not owned one by one until
// one carries a side story, buys that one when the balance covers it (else the cheapest it can
// afford), wears what it bought, opens the character's side story, and is done when the story
// has played back to the wardrobe. It plugs into the lobby's round (LobbyRound::AddRound) and
// only says which control to press next; the autoplay presses it as a touch.
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {
class App;
class Object;
}  // namespace engine

namespace velmora {

class WardrobeRound {
 public:
  // Reads the transcript and returns the control to press next, or null to wait.
  engine::Object* Next(engine::App& app);
  // In the side story the round opened: what to press there (its illustration notice, which
  // covers the story at its start), or null to let the story play.
  engine::Object* InItsStory(engine::App& app);
  bool Done() const { return step_ == Step::Done; }

 private:
  enum class Step { TryOn, Buy, Confirm, Wear, SideStory, InStory, Done };
  struct Item {
    std::string id, state;  // state: "owned", "worn" or the price
  };
  void ReadTranscript(engine::App& app);
  std::optional<int> Balance(engine::App& app) const;
  const Item* Find(const std::string& id) const;
  engine::Object* Cell(engine::App& app, const std::string& id, const char* part = nullptr) const;
  engine::Object* Choose(engine::App& app);
  void Finish(const char* why);

  Step step_ = Step::TryOn;
  size_t linesRead_ = 0;
  std::vector<Item> items_;  // the list on screen, as its "item" lines said
  std::set<std::string> tried_;
  std::string storyItem_;  // the item whose side story the round opens
  std::string target_;     // the item being bought and worn
  std::optional<int> coins_;
  bool bought_ = false, worn_ = false, failed_ = false;
  bool inStory_ = false, backInWardrobe_ = false;
};

}  // namespace velmora
