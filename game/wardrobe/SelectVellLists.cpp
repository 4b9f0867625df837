// The wardrobe's list loads: owned items, then the catalogue, turned into grid cells.
#include <algorithm>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/net/Json.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/common/GameManager.h"
#include "game/common/ServerRequest.h"
#include "game/common/ServerTool.h"
#include "game/common/UiText.h"
#include "game/puppet/PuppetType.h"
#include "game/wardrobe/ItemSlot.h"
#include "game/wardrobe/SelectVell.h"

namespace game {

using engine::ActiveSelf;
using engine::Cat;
using engine::Log;

namespace {

// An element of a JSON array as its text (a string as it is, a number as decimal text).
std::optional<std::string> ElementText(const nlohmann::json& element) {
  // MemberText reads a named member, so the element is wrapped as {"v": element} and read back
  // under that name. A bare 12 in the array is thus converted as a record's field would be.
  return engine::MemberText(nlohmann::json{{"v", element}}, "v");
}

// An item's name in the language in force: the catalogue sends one per language ("name":
// {"ko": ..., "en": ...}) or one text; an item without one shows no name.
std::string NameIn(const nlohmann::json& record, const std::string& lang) {
  auto it = record.find("name");
  if (it == record.end()) return {};
  if (it->is_string()) return it->get<std::string>();
  if (!it->is_object()) return {};
  // The first code that holds a string wins: the exact language, then the one InterfaceLanguage
  // gives for it, then Korean. A member that is present but not a string is passed over, and the
  // search goes on.
  for (std::string_view code :
       {std::string_view(lang), InterfaceLanguage(lang), std::string_view("ko")}) {
    auto found = it->find(std::string(code));
    if (found != it->end() && found->is_string()) return found->get<std::string>();
  }
  return {};
}

}  // namespace

void SelectVell::LoadList(int ch, rules::ItemKind category) {
  StartTask(GetUserMyVell(ch, category));
}

// Raising loadSerial_ before the first wait makes an earlier load that is still in flight see a
// different number in BuildList and drop its result. The ownership read here travels on as a copy;
// PurchaseVell changes once BuildList accepts the list.
engine::Task<> SelectVell::GetUserMyVell(int ch, rules::ItemKind category) {
  int serial = ++loadSerial_;
  engine::Show(w_.ItemContents, false);
  engine::Show(w_.loadingText, true);
  engine::FormFields query = {{"mode", "get_myvell"},
                              {"ch", std::to_string(ch)},
                              {"category", std::string(rules::ItemKindName(category))},
                              {"uid", ServerTool::GetUID()}};
  Reply reply = co_await ApiGet(app(), "get_myvell.php", std::move(query));
  if (reply.Failed()) {
    Log::Warning(Cat("get_myvell : ", reply.error));
    co_return;
  }
  // A refused or unreadable list leaves the ownership as it was.
  std::vector<std::string> owned = PurchaseVell;
  if (auto json = reply.Json();
      json && json->is_object() && json->contains("data") && (*json)["data"].is_array()) {
    // The old ownership is dropped after the reply has proved to hold an array, so an empty array
    // really means nothing is owned. Elements without a text form are skipped.
    owned.clear();
    for (const auto& element : (*json)["data"])
      if (auto id = ElementText(element)) owned.push_back(*id);
  } else if (!reply.Refused()) {
    Log::Warning(Cat("get_myvell : not a list: ", reply.text.substr(0, 80)));
  }
  Log::Info(Cat("GetInfoCh_Test Admin : ", ServerTool::isAdmin ? "True" : "False"));
  co_await BuildList(serial, std::move(owned), ch, category, ServerTool::isAdmin);
}

// Reloads the catalogue with the ownership already held. It passes the current serial without
// raising it, so a later GetUserMyVell still supersedes it.
engine::Task<> SelectVell::GetInfoCh(int ch, rules::ItemKind category) {
  co_await BuildList(loadSerial_, PurchaseVell, ch, category, false);
}

engine::Task<> SelectVell::GetInfoCh_Test(int ch, rules::ItemKind category) {
  co_await BuildList(loadSerial_, PurchaseVell, ch, category, true);
}

// Nullopt means the reply is no catalogue, while an empty array gives an empty list, which is
// valid. A record lacking a field still yields an entry, keeping positions as sent; BuildList
// relies on that when it treats position 0 as free.
std::optional<std::vector<SelectVell::Entry>> SelectVell::ReadCatalogue(const Reply& reply) const {
  auto json = reply.Json();
  if (!json || !json->is_object() || !json->contains("data") || !(*json)["data"].is_array())
    return std::nullopt;
  std::vector<Entry> entries;
  const std::string lang = GameManager::ins ? GameManager::ins->Lang : std::string("ko");
  for (const auto& record : (*json)["data"]) {
    Entry entry;
    entry.item = engine::MemberText(record, "item").value_or("");
    entry.price = engine::MemberText(record, "price").value_or("");
    entry.isStory = engine::MemberText(record, "isStory").value_or("");
    if (record.is_object()) entry.name = NameIn(record, lang);
    entries.push_back(std::move(entry));
  }
  return entries;
}

// Members and cells stay untouched until the reply has been read and the serial checked. After
// that check there is no further co_await here, so ownership, cells and shown_ change together and
// another load cannot cut in halfway.
engine::Task<> SelectVell::BuildList(int serial, std::vector<std::string> owned, int ch,
                                     rules::ItemKind category, bool tester) {
  const std::string categoryName(rules::ItemKindName(category));
  engine::FormFields query = {{"mode", tester ? "get_info_test" : "get_info"},
                              {"ch", std::to_string(ch)},
                              {"category", categoryName}};
  Reply reply = co_await ApiGet(app(), "get_myvell.php", std::move(query));
  if (tester) Log::Info(Cat("get_info_test : ", LogSafeUrl(reply.url)));
  // The player's list waits until the grid has its first cells; the tester's goes straight on and
  // may create them below. A newer load can start during this wait, which is why the serial is
  // compared afterwards.
  if (!tester) co_await engine::Until([this] { return !slots_.empty(); });
  if (reply.Failed()) {
    Log::Warning(Cat("get_info : ", reply.error));
    co_return;
  }
  if (reply.Refused()) co_return;
  auto entries = ReadCatalogue(reply);
  if (!entries) {
    Log::Warning(Cat("get_info : not a catalogue: ", reply.text.substr(0, 80)));
    co_return;
  }
  // The player has moved on to another list meanwhile: this one is no longer on screen.
  if (serial != loadSerial_) {
    Log::Info(Cat("list of ", categoryName, " for ", ch, " superseded"));
    co_return;
  }
  PurchaseVell = std::move(owned);
  SideStoryId.clear();

  // The grid grows to the catalogue's size and keeps its cells for later lists: with 6 cells and 9
  // entries, three copies are made. Without a template or grid it stays as it is, and count below
  // cuts the list to fit.
  while (slots_.size() < entries->size() && w_.slotObj && w_.slotPos) {
    engine::Object* copy = engine::Instantiate(*w_.slotObj, w_.slotPos.get());
    if (auto* rect = copy->GetComponent<engine::RectTransform>()) rect->localScale = {1, 1};
    auto* slot = copy->GetComponent<ItemSlot>();
    // Without an ItemSlot nothing would be added to slots_, so the loop condition would stay true
    // forever.
    if (!slot) break;
    slot->FindParts();
    slots_.emplace_back(slot);
  }
  // Cells are hidden first and FillSlot activates those it fills, so after a list of 9 a list of 4
  // leaves the last five hidden.
  for (auto& slot : slots_)
    if (slot) slot->Hide();

  int owns = 0;
  const size_t count = std::min(entries->size(), slots_.size());
  for (size_t i = 0; i < count; ++i) {
    const Entry& entry = (*entries)[i];
    // The first entry of clothes and of backgrounds counts as owned even when the server's list
    // lacks it. Accessories have no such free item.
    bool free = i == 0 && category != rules::ItemKind::Accessory;
    bool isOwned = tester || free || IsOwned(entry.item);
    if (isOwned) ++owns;
    if (slots_[i]) FillSlot(*slots_[i], entry, static_cast<int>(i), isOwned, tester);
  }
  // Cut to the filled cells, so that shown_[i] describes slots_[i]. MarkStates and WriteItemLines
  // depend on this pairing.
  shown_.assign(entries->begin(), entries->begin() + static_cast<long>(count));
  if (!tester && w_.countText) w_.countText->text = Cat(owns, "/", entries->size());
  engine::Show(w_.loadingText, false);
  engine::Show(w_.ItemContents, true);
  // curCh counts from 1 and the array from 0, so character 3 uses Loading[2]. The reference is
  // taken now because curCh may have changed when the callback runs 1.5 seconds later.
  engine::Ref<engine::Object> loadingPicture = w_.Loading[curCh - 1];
  Invoke(
      "HideLoadingImg",
      [loadingPicture] {
        if (loadingPicture) loadingPicture->SetActive(false);
      },
      1.5);
  // The tester's list marks nothing as worn.
  if (!tester) MarkStates();
  WriteItemLines();
}

void SelectVell::MarkStates() {
  const engine::Prefs& prefs = app().prefs();
  std::vector<std::string> worn, tried;
  switch (curCategory) {
    case rules::ItemKind::Clothes: {
      // No worn outfit saved: the model wears its own, outfit 1.
      std::string clothes = prefs.GetString(Key("clothes_"));
      auto type = PuppetTypeAt(curCh - 1);
      // For curCh 1 the type at index 0 is taken; if its letter is "A", the default is "A_1_p".
      // Without a type the empty text is stored, which matches no cell below.
      worn.push_back(!clothes.empty() || !type ? clothes : Cat(LetterOf(*type), "_1_p"));
      tried.push_back(prefs.GetString(Key("clothesTest_")));
      break;
    }
    case rules::ItemKind::Accessory:
      // Hair and face are saved separately, so two cells of this list can be marked as worn at
      // once.
      worn = {prefs.GetString(Key("hair_")), prefs.GetString(Key("face_"))};
      tried = {prefs.GetString(Key("hairTest_")), prefs.GetString(Key("faceTest_"))};
      break;
    case rules::ItemKind::Background: {
      std::string saved = prefs.GetString(Key("background_"));
      worn.push_back(saved.empty() ? "b_0" : saved);
      // The background on screen counts as tried on when it differs from the saved one; if they
      // agree, it is simply worn.
      if (curBg != worn.back()) tried.push_back(curBg);
      break;
    }
  }
  auto in = [](const std::vector<std::string>& ids, const std::string& id) {
    // An unset preference reads as empty text, and without this test it would match an entry that
    // has no item id.
    return !id.empty() && std::find(ids.begin(), ids.end(), id) != ids.end();
  };
  for (size_t i = 0; i < shown_.size() && i < slots_.size(); ++i) {
    ItemSlot* slot = slots_[i].get();
    if (!slot || ServerTool::isAdmin) continue;
    const std::string& id = shown_[i].item;
    // Ownership is read back from the lock that FillSlot set, so the cells must be filled before
    // this runs.
    slot->ShowState(!ActiveSelf(slot->lockobj), in(worn, id), in(tried, id));
  }
}

void SelectVell::FillSlot(ItemSlot& slot, const Entry& entry, int index, bool owned, bool tester) {
  engine::Object& cell = slot.object();
  // Named first: a thumbnail that arrives later goes only to the cell still showing its item.
  cell.SetName(entry.item);
  // Cells are reused, so the previous item's picture would otherwise stay until the new one
  // arrives.
  if (slot.slotImg) slot.slotImg->sprite = nullptr;
  if (slot.nameText) slot.nameText->text = entry.name;
  StartTask(LoadThumb(entry.item, &slot));
  const bool carriesStory = entry.isStory == "true";
  // Copied for the click handlers, which run long after the entry list in BuildList is gone.
  const std::string item = entry.item, price = entry.price;
  if (owned) {
    slot.SetPictureAlpha(1);
    if (slot.lockobj) slot.lockobj->SetActive(false);
    ShowText(slot.slotInBtnText.get(), Ui("wardrobe.wear"));
    if (slot.slotBtn)
      slot.slotBtn->onClick.AddListener(this, [this, item] { ClickWearButton(item); });
    if (slot.slotInBtn) slot.slotInBtn->object().SetActive(false);
    if (carriesStory && (index > 0 || tester)) SideStoryId.push_back(item);
    // A tester's list shows every item as owned, none as worn.
    if (tester) slot.ShowState(true, false, false);
  } else {
    ShowText(slot.slotInBtnText.get(), Ui("wardrobe.price", {price}));
    if (slot.slotInBtn) {
      slot.slotInBtn->object().SetActive(true);
      // A list rebuilt while a purchase is running gets its price buttons disabled, so a second
      // purchase cannot be started from them.
      slot.slotInBtn->interactable = !purchasing_;
      slot.slotInBtn->onClick.AddListener(this,
                                          [this, item, price] { ClickPriceButton(price, item); });
    }
    if (slot.slotBtn)
      slot.slotBtn->onClick.AddListener(this,
                                        [this, item, price] { ClickTryOnButton(price, item); });
    if (carriesStory) SideStoryId.push_back(item);
  }
  cell.SetActive(true);
}

engine::Task<> SelectVell::LoadThumb(std::string id, engine::Ref<ItemSlot> slot) {
  auto sprite =
      co_await pictures_.Load(app(), ServerTool::assetUrl, WardrobePicture::Thumbnail, id);
  // During the wait the cell may have gone or been given another item: a picture for "A_2_p" is
  // dropped if the cell is now named "A_3_p".
  if (!sprite || !slot || slot->object().name() != id || !slot->slotImg) co_return;
  slot->slotImg->sprite = sprite;
}

void SelectVell::WriteItemLines() {
  for (size_t i = 0; i < shown_.size() && i < slots_.size(); ++i) {
    ItemSlot* slot = slots_[i].get();
    if (!slot) continue;
    // Worn is tested before the lock. An item that is tried on but still locked is written with
    // its price, as in "3 | A_3_p | 5".
    std::string state = ActiveSelf(slot->wearingObj) ? "worn"
                        : ActiveSelf(slot->lockobj)  ? shown_[i].price
                                                     : "owned";
    app().transcript().Write("item", Cat(i + 1, " | ", shown_[i].item, " | ", state));
    if (!shown_[i].name.empty())
      app().transcript().Write("item-name", Cat(i + 1, " | ", shown_[i].name));
  }
}

}  // namespace game
