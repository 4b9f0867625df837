#pragma once
// The shop's own round for --autoplay, played the way a player new to the shop would: on the
// item tab it buys one save slot, on the free tab it taps every sister-service entry it can
// (claiming the coins of the installed ones, going to the store page of the others), then it
// opens the offerwall, does every open offer and closes the list, and is done once the
// messages that follow are closed. Each call does one thing, as a touch would; the lobby's
// round calls it while the shop is quiet and takes the player back when it returns false.
#include <set>
#include <string>

namespace engine {
class App;
}

namespace velmora {

class ShopRound {
 public:
  // True while the round has something more to do in the scene "Shop".
  bool Act(engine::App& app);
  bool Done() const { return step_ == Step::Done; }

 private:
  enum class Step { ItemTab, BuySlot, ConfirmSlot, FreeTab, Entries, Offerwall, Offers, Done };
  Step step_ = Step::ItemTab;
  std::set<std::string> tapped_;  // free-list entries tapped this round
  int waits_ = 0;                 // calls spent waiting for something to show
};

}  // namespace velmora
