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
#include "game/wardrobe/WardrobeWidgets.h"
#include "rules/ItemKind.h"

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
inline constexpr float kFoldedPanelDrop = 380;
// The item panel's tabs, left to right.
inline constexpr std::array<rules::ItemKind, 3> kWardrobeTabs = {
    rules::ItemKind::Clothes, rules::ItemKind::Accessory, rules::ItemKind::Background};

class SelectVell : public SeletBase {
 public:
  // The screen's widgets, from its builder, before the screen's first frame.
  void Bind(WardrobeWidgets widgets);

  // ---- operations bound to the widgets ----
  void SelectCharacter(int num);
  void ClickTab(rules::ItemKind kind);
  void ClickArrowBtn();
  void ClickTryOnButton(const std::string& price, const std::string& param);
  void ClickPriceButton(const std::string& price, const std::string& item);
  void ClickPurchaseOk();
  void HidePopup();
  void ClickWearButton(const std::string& param);
  void DeleteTryOn();
  void Acc_off();
  void ShowSideStory();
  void PlayMotion(const std::string& motionFile);
  void OnOffUI();
  void ClickBack();
  void SetBg(const std::string& bg);

  // ---- list loads (tasks of this screen) ----
  engine::Task<> GetUserMyVell(int ch, rules::ItemKind category);
  engine::Task<> GetInfoCh(int ch, rules::ItemKind category);
  engine::Task<> GetInfoCh_Test(int ch, rules::ItemKind category);
  // The cells in use (the grid only grows; cells past the list stay hidden).
  size_t SlotCount() const { return slots_.size(); }
  // Starts a list load: owned items, then the catalogue.
  void LoadList(int ch, rules::ItemKind category);

  // ---- buying ----
  // What a purchase buys: fixed when its question opens, so a touch on another cell while the
  // question is open cannot change it.
  struct Purchase {
    std::string item, price;
    rules::ItemKind category = rules::ItemKind::Clothes;
    int ch = 1;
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
    std::string item, price, isStory, name;
  };
  MasterInitCostume* Applier() const;
  void Back();           // the back key
  void ShowCoinState();  // of the selected character's model
  void ShowBackground(const std::string& id);
  engine::Task<> LoadBackground(std::string id);
  engine::Task<> LoadThumb(std::string id, engine::Ref<ItemSlot> slot);
  engine::Task<> BuildList(int serial, std::vector<std::string> owned, int ch,
                           rules::ItemKind category, bool tester);
  void FillSlot(ItemSlot& slot, const Entry& entry, int index, bool owned, bool tester);
  // Shows which cell is worn and which is tried on, from the worn and try-on keys and the
  // background on screen: after a list is built and after every wear, try-on and take-off.
  void MarkStates();
  void WriteItemLines();
  void UpdateSideStory(const std::string& param, const std::string& price);
  void HideSideStory();
  void AskPurchase(const std::string& item, const std::string& price, engine::Object* question);
  void ShowPopupMessage(const std::string& title, const std::string& content, bool withOk);
  void SetPurchaseButtons(bool enabled);
  void EndPurchase(const std::string& title, const std::string& content);
  void PurchaseEnded(const Purchase& purchase, const PurchaseResult& result);
  engine::Task<> HideUiUntilTouch();
  std::optional<std::vector<Entry>> ReadCatalogue(const Reply& reply) const;
  bool IsOwned(const std::string& id) const;
  const Entry* Shown(const std::string& id) const;
  std::string Key(const char* prefix) const;  // a preference key of the selected character

  WardrobeWidgets w_;
  std::vector<engine::Ref<ItemSlot>> slots_;
  WardrobePictures pictures_;

  // ---- lists ----
  std::vector<std::string> PurchaseVell;  // owned items of the current character and category
  std::vector<std::string> SideStoryId;   // items of the current list that carry a side story
  std::vector<Entry> shown_;              // the entries the grid shows, in order
  int loadSerial_ = 0;  // the newest list load; an older one no longer rebuilds the grid

  // ---- selection ----
  int curCh = 1;  // the selected character, 1 to 5
  int beforeNum = 0;
  rules::ItemKind curCategory = rules::ItemKind::Clothes;
  std::string iclo, ihair, iface;
  std::string curBg;
  std::string wantedBg_;  // the background asked for last; a slower download of another waits
  std::string curSideStoryId, sideStoryPrice_;
  bool open = false;

  // ---- buying and the view mode ----
  Purchase asked_;  // what the open purchase question is about
  bool purchasing_ = false;
  bool uiHidden_ = false;
  engine::Ref<engine::Object> coinState_;  // the popup layer's coin state panel
  bool coinStateWasShown_ = false;
};

}  // namespace game
