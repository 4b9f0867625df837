#pragma once
// The wardrobe screen (scene "MyVell"): the player picks one of the five characters, browses
// outfits, accessories and backgrounds, tries items on (free, only on the device), buys them
// with coins (on the server), wears them (the worn keys dress the characters in the stories
// too) and opens the side story an item carries.
//
// Lists always load owned items -> catalogue (get_myvell.php); loads are not cancelled, each
// rebuilds the whole grid, so the last catalogue reply decides what the grid shows. What the
// player wears lives in the preference keys "clothes_"/"hair_"/"face_"/"background_" + the
// character number; try-ons in "clothesTest_"/"hairTest_"/"faceTest_"; the wardrobe applier
// on each model (MasterInitCostume) shows them every frame.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "game/shop/Purchase.h"
#include "game/story/SeletBase.h"
#include "game/wardrobe/WardrobePictures.h"

namespace engine {
class Button;
class Image;
class Object;
class Text;
struct Sprite;
}  // namespace engine

namespace game {

class ItemSlot;
class MasterInitCostume;
struct Reply;
enum class ReplyKind;

// How far the item panel slides down when folded: what stays in view is its row of tabs.
inline constexpr float kFoldedPanelDrop = 340;

class SelectVell : public SeletBase {
 public:
  static inline engine::Ref<SelectVell> ins;  // the first live instance

  // ---- lists (owned items, catalogue, grid) ----
  std::vector<std::string> PurchaseVell;  // owned items of the current character and category
  std::vector<std::string> SideStoryId;   // items of the current list that carry a side story
  std::vector<engine::Ref<ItemSlot>> slots;
  engine::Ref<engine::Object> slotObj;  // the cell template
  engine::Ref<engine::Object> slotPos;  // the grid
  engine::Ref<engine::Text> countText;  // owned "/" total
  engine::Ref<engine::Object> loadingText, ItemContents;
  engine::Ref<engine::Object> LoadingImg;  // the selected character's loading picture
  engine::Ref<engine::Image> BackgroundImg;
  std::shared_ptr<engine::Sprite> b_0;  // the built-in default background

  // ---- selection ----
  std::string curCh = "1";
  int beforeNum = 0;
  std::string curCategory = "clothes";
  std::string iclo, ihair, iface;
  std::string curBg;
  std::string selectedPrice, selectedItem;
  std::string curSideStoryId;
  bool open = false;
  engine::Ref<engine::Object> beforeObj, beforeObj_h, beforeObj_f, beforeObj_b;

  // ---- widgets ----
  std::array<engine::Ref<engine::Image>, 5> charSelImg;
  std::array<engine::Ref<engine::Object>, 5> Loading;
  engine::Ref<engine::Image> clothes_tab, acces_tab, bg_tab;
  std::shared_ptr<engine::Sprite> onTab, offTab;
  engine::Ref<engine::Text> clothes_tabText, acces_tabText, bg_tabText;
  engine::Ref<engine::Text> categoryText;
  engine::Ref<engine::Object> Arrow, Cover, CenterTarget;
  engine::Ref<engine::Object> SideStoryBtn;
  engine::Ref<engine::Object> popup;
  engine::Ref<engine::Text> popup_title, popup_content;
  engine::Ref<engine::Object> popup_ok;
  engine::Ref<engine::Object> popup2;
  engine::Ref<engine::Text> popup2_title, popup2_content, popup2_okText, popup2_noText;
  engine::Ref<engine::Text> popup2_price;  // the purchase question's price line
  engine::Ref<engine::Button> popup2_ok, popup2_no;
  engine::Ref<engine::Object> sideBuyPopup;
  engine::Ref<engine::Button> sideBuyPopup_ok;
  engine::Ref<engine::Object> UIOffPopup;
  std::vector<engine::Ref<engine::Object>> hideOBJs;

  // ---- operations bound to the widgets ----
  void SelectCharacter(int num);
  void ClickTab(const std::string& name);
  void ClickArrowBtn();
  void ClickTryOnButton(const std::string& price, const std::string& param);
  void ClickPriceButton(const std::string& price, const std::string& item);
  void ClickPurchaseOk();
  void HidePopup();
  void ClickWearButton(const std::string& param, engine::Object* pressedCell);
  void DeleteTryOn();
  void Acc_off();
  void ShowSideStory();
  void PlayMotion(const std::string& motionFile);
  void OnOffUI();
  void ClickBack();
  void SetBg(const std::string& bg);

  // ---- list loads (tasks of this screen) ----
  engine::Task<> GetUserMyVell(int ch, std::string category);
  engine::Task<> GetInfoCh(int ch, std::string category);
  engine::Task<> GetInfoCh_Test(int ch, std::string category);
  // The cells in use (the grid only grows; cells past the list stay hidden).
  size_t SlotCount() const { return slots.size(); }
  // Starts a list load: owned items, then the catalogue.
  void LoadList(int ch, const std::string& category);

  // ---- buying ----
  // What a purchase buys: fixed when its question opens, so a touch on another cell while the
  // question is open cannot change it.
  struct Purchase {
    std::string item, price, category, ch;
  };
  // Starts the balance read and the decision (shortage message, or the spend and the record)
  // on the purchase runner, which outlives this screen.
  void CheckCoinInfo(Purchase purchase);
  // The record of a purchase ("set_myvell"), sent once the coins are spent.
  static PurchaseRecord SavePurchaseItem(const Purchase& purchase);
  // The key of a wardrobe purchase among the spends waiting for their record.
  static std::string PurchaseKey(const Purchase& purchase);
  // Whether a purchase is between its OK and its end; purchase buttons do nothing meanwhile.
  bool Purchasing() const { return purchasing_; }

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void Work() override;

 private:
  struct Entry {
    std::string item, price, isStory;
  };
  MasterInitCostume* Applier() const;
  void Back();           // the back key
  void ShowCoinState();  // of the selected character's model
  void ShowBackground(const std::string& id);
  engine::Task<> LoadBackground(std::string id);
  engine::Task<> LoadThumb(std::string id, engine::Ref<ItemSlot> slot);
  engine::Task<> BuildList(int serial, std::vector<std::string> owned, int ch, std::string category,
                           bool tester);
  void FillSlot(ItemSlot& slot, const Entry& entry, int index, bool owned, bool tester);
  void WriteItemLines();
  void UpdateSideStory(const std::string& param, const std::string& price);
  void HideSideStory();
  void AskPurchase(const std::string& item, const std::string& price, engine::Object* question);
  void ShowPopupMessage(const std::string& title, const std::string& content, bool withOk);
  void SetPurchaseButtons(bool enabled);
  void EndPurchase(const std::string& title, const std::string& content);
  void PurchaseEnded(const Purchase& purchase, const PurchaseResult& result);
  engine::Task<> HideUiUntilTouch();
  std::optional<std::vector<Entry>> ReadCatalogue(const Reply& reply);
  bool IsOwned(const std::string& id) const;
  std::string PriceOfSideStory(const std::string& id) const;

  WardrobePictures pictures_;
  std::vector<Entry> shown_;  // the entries the grid shows, in order
  std::string sideStoryPrice_;
  std::string wantedBg_;  // the background asked for last; a slower download of another waits
  int loadSerial_ = 0;    // the newest list load; an older one no longer rebuilds the grid
  Purchase asked_;        // what the open purchase question is about
  bool purchasing_ = false;
  bool uiHidden_ = false;
  engine::Ref<engine::Object> coinState_;  // the popup layer's coin state panel
  bool coinStateWasShown_ = false;
};

}  // namespace game
