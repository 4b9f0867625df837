#pragma once
// The coin state panel ("KeepGoingObject/PopUp/CoinState"): shows the balance the server
// holds and leads to the coin shop panel. CurCoin is the last balance either balance reader
// (this panel or the in-story menu) got, kept by the story session; only the slot purchase
// decides on it.
//
//   CoinPurchase::CurCoin()          // cached balance, 0 until a read completed
//   CoinPurchase::Refresh()          // re-reads into the panel when one is registered
//   panel.RefreshCoin()              // the same on a known panel
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"

#include <string>

namespace engine {
class App;
class Text;
}  // namespace engine

namespace game {

class CoinPurchase : public engine::Behaviour {
 public:
  static int CurCoin();  // Session().coins()
  static void ResetStatics();

  // The label the panel writes the balance into, from its builder.
  void Bind(engine::Text& coinText);
  void RefreshCoin();    // reads the balance into CoinText and CurCoin
  void ShowCoinState();  // shows the panel
  void ShowCoinShop();   // the coin shop panel of the popup layer
  void BackButton();     // hides the panel, except on the "Shop" scene

  // RefreshCoin on the registered panel, if there is one.
  static void Refresh();
  // Writes a balance into a label the player sees; the transcript gets "coins N" when the
  // balance on screen differs from the one it last reported.
  static void ShowBalance(engine::App& app, engine::Text* label, const std::string& text);

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Task<> ReadCoins();

  static inline engine::Ref<CoinPurchase> ins;  // the panel created last
  static inline std::string reportedBalance;    // the last "coins" line of the transcript
  engine::Ref<engine::Text> CoinText;
};

}  // namespace game
