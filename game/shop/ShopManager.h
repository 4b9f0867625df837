#pragma once
// The shop screen: the scene "Shop", and the same panel on the popup layer
// ("KeepGoingObject/PopUp/Shop") when another scene opens it. Three tabs: items for coins (a
// save slot), the coin tab, and free coins (the sister service's apps, the social page, the
// offerwall). The opening steps run once per panel, on its first frame.
#include <map>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/ui/Color.h"

namespace engine {
class Button;
class Image;
class Object;
class Text;
}  // namespace engine

namespace game {

struct SlotPurchaseResult;

// The shop's widgets, made by the scene builder.
struct ShopWidgets {
  engine::Ref<engine::Object> shop, coin, free;          // the tab panels
  engine::Ref<engine::Image> shopTab, coinTab, freeTab;  // the tab pictures
  engine::Ref<engine::Object> DisablePanel;              // blocks input while listing
  engine::Ref<engine::Object> FreeItemObj;               // one free-app entry (a card row)
  engine::Ref<engine::Object> FreeItemPos;               // first child stays
  engine::Ref<engine::Image> freeCharge;                 // the offerwall entry's icon
  engine::Ref<engine::Button> freeChargeBtn;
  engine::Ref<engine::Object> popup;  // the free-coin popup
  engine::Ref<engine::Text> popup_title, popup_content, popup_ok;
  engine::Ref<engine::Object> popup2;  // the item question
  engine::Ref<engine::Text> popup2_title, popup2_content;
  engine::Ref<engine::Button> buyItemBtn;  // the slot item of the item tab
};

class ShopManager : public engine::Behaviour {
 public:
  // From now on the shop opens on the coin tab: a name change that lacked coins asks for it,
  // and nothing clears it but a reset of the process.
  static void OpenNextOnCoinTab() { isCoinShop = true; }
  static bool OpensOnCoinTab() { return isCoinShop; }
  static void ResetStatics() { isCoinShop = false; }

  void Attach(ShopWidgets widgets) { ui_ = std::move(widgets); }
  void ShowShop();
  void ShowCoin();
  void ShowFree();
  void CheckInstalled(const std::string& n, const std::string& link);
  void OpenTwitter(const std::string& url);
  void OpenUrl();
  void ClickBack();
  void ShowPopup2(const std::string& n);
  void OkPopup2();
  void HidePopup2();
  void BuyItem();

 protected:
  void Start() override;

 private:
  void ShowTab(int index);
  void ShowFreePopup(const std::string& title, const std::string& content, const std::string& ok);
  void SetEntryUsable(const std::string& item, bool usable);
  // An app whose coins the player has had: its entry says so, with a tick, and takes no taps.
  void MarkClaimed(const std::string& item);
  engine::Task<> GetFreeCoinList(std::string platform);
  engine::Task<> CheckAppInstalled();
  engine::Task<> Free_app(std::string item);
  void ShowSlotOutcome(const SlotPurchaseResult& result);
  bool InShopScene() const;

  static inline bool isCoinShop = false;
  ShopWidgets ui_;
  engine::Color onTab = engine::Color::White();              // the chosen tab
  engine::Color offTab = engine::Color::Rgb(150, 130, 140);  // the others
  std::string PkgName, PkgLink;
  std::string ClickItemName;
  int listGeneration_ = 0;
  // The coins each listed app gives as the sister service lists them ("coin"), for the reward
  // message; the game server alone decides what it grants.
  std::map<std::string, std::string> listedRewards_;
};

}  // namespace game
