// The wardrobe's list loads: owned items, then the catalogue, turned into grid cells.
#include <algorithm>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/net/Json.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/common/ServerRequest.h"
#include "game/common/ServerTool.h"
#include "game/common/UiText.h"
#include "game/wardrobe/ItemSlot.h"
#include "game/wardrobe/SelectVell.h"

namespace game {

using engine::ActiveSelf;
using engine::Cat;
using engine::Log;

namespace {

// An element of a JSON array as its text (a string as it is, a number as decimal text).
std::optional<std::string> ElementText(const nlohmann::json& element) {
  return engine::MemberText(nlohmann::json{{"v", element}}, "v");
}

}  // namespace

void SelectVell::LoadList(int ch, const std::string& category) {
  StartTask(GetUserMyVell(ch, category));
}

engine::Task<> SelectVell::GetUserMyVell(int ch, std::string category) {
  int serial = ++loadSerial_;
  if (ItemContents) ItemContents->SetActive(false);
  if (loadingText) loadingText->SetActive(true);
  engine::FormFields query = {{"mode", "get_myvell"},
                              {"ch", std::to_string(ch)},
                              {"category", category},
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
    owned.clear();
    for (const auto& element : (*json)["data"])
      if (auto id = ElementText(element)) owned.push_back(*id);
  } else if (!reply.Refused()) {
    Log::Warning(Cat("get_myvell : not a list: ", reply.text.substr(0, 80)));
  }
  Log::Info(Cat("GetInfoCh_Test Admin : ", ServerTool::isAdmin ? "True" : "False"));
  co_await BuildList(serial, std::move(owned), ch, std::move(category), ServerTool::isAdmin);
}

engine::Task<> SelectVell::GetInfoCh(int ch, std::string category) {
  co_await BuildList(loadSerial_, PurchaseVell, ch, std::move(category), false);
}

engine::Task<> SelectVell::GetInfoCh_Test(int ch, std::string category) {
  co_await BuildList(loadSerial_, PurchaseVell, ch, std::move(category), true);
}

std::optional<std::vector<SelectVell::Entry>> SelectVell::ReadCatalogue(const Reply& reply) {
  auto json = reply.Json();
  if (!json || !json->is_object() || !json->contains("data") || !(*json)["data"].is_array())
    return std::nullopt;
  std::vector<Entry> entries;
  for (const auto& record : (*json)["data"]) {
    Entry entry;
    entry.item = engine::MemberText(record, "item").value_or("");
    entry.price = engine::MemberText(record, "price").value_or("");
    entry.isStory = engine::MemberText(record, "isStory").value_or("");
    entries.push_back(std::move(entry));
  }
  return entries;
}

engine::Task<> SelectVell::BuildList(int serial, std::vector<std::string> owned, int ch,
                                     std::string category, bool tester) {
  engine::FormFields query = {{"mode", tester ? "get_info_test" : "get_info"},
                              {"ch", std::to_string(ch)},
                              {"category", category}};
  Reply reply = co_await ApiGet(app(), "get_myvell.php", std::move(query));
  if (tester) Log::Info(Cat("get_info_test : ", LogSafeUrl(reply.url)));
  if (!tester) co_await engine::Until([this] { return !slots.empty(); });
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
    Log::Info(Cat("list of ", category, " for ", ch, " superseded"));
    co_return;
  }
  PurchaseVell = std::move(owned);
  SideStoryId.clear();
  beforeObj = beforeObj_h = beforeObj_f = beforeObj_b = nullptr;

  while (slots.size() < entries->size() && slotObj && slotPos) {
    engine::Object* copy = engine::Instantiate(*slotObj, slotPos.get());
    if (auto* rect = copy->GetComponent<engine::RectTransform>()) rect->localScale = {1, 1};
    auto* slot = copy->GetComponent<ItemSlot>();
    if (!slot) break;
    slot->FindParts();
    slots.emplace_back(slot);
  }
  for (auto& slot : slots)
    if (slot) slot->Hide();

  int owns = 0;
  const size_t count = std::min(entries->size(), slots.size());
  for (size_t i = 0; i < count; ++i) {
    const Entry& entry = (*entries)[i];
    bool free = i == 0 && (category == "clothes" || category == "background");
    bool isOwned = tester || free || IsOwned(entry.item);
    if (isOwned) ++owns;
    if (slots[i]) FillSlot(*slots[i], entry, static_cast<int>(i), isOwned, tester);
  }
  shown_.assign(entries->begin(), entries->begin() + static_cast<long>(count));
  if (!tester && countText) countText->text = Cat(owns, "/", entries->size());
  if (loadingText) loadingText->SetActive(false);
  if (ItemContents) ItemContents->SetActive(true);
  engine::Ref<engine::Object> loadingPicture = LoadingImg;
  Invoke(
      "HideLoadingImg",
      [loadingPicture] {
        if (loadingPicture) loadingPicture->SetActive(false);
      },
      1.5);
  if (!tester && category == "background" && !curBg.empty() && slotPos) {
    if (engine::Object* cell = slotPos->Find(curBg)) {
      if (engine::Object* price = cell->Find("Button")) price->SetActive(false);
      if (engine::Object* marker = cell->Find("Wearing")) {
        marker->SetActive(true);
        beforeObj_b = marker;
      }
    }
  }
  WriteItemLines();
}

void SelectVell::FillSlot(ItemSlot& slot, const Entry& entry, int index, bool owned, bool tester) {
  engine::Object& cell = slot.object();
  // Named first: a thumbnail that arrives later goes only to the cell still showing its item.
  cell.SetName(entry.item);
  if (slot.slotImg) slot.slotImg->sprite = nullptr;
  StartTask(LoadThumb(entry.item, &slot));
  const bool carriesStory = entry.isStory == "true";
  const std::string item = entry.item, price = entry.price;
  if (owned) {
    slot.SetPictureAlpha(1);
    if (slot.lockobj) slot.lockobj->SetActive(false);
    ShowText(slot.slotInBtnText.get(), Ui("wardrobe.wear"));
    engine::Object* pressed = &cell;
    if (slot.slotBtn)
      slot.slotBtn->onClick.AddListener(this, [this, item, price, pressed, tester] {
        if (tester) selectedPrice = price;
        ClickWearButton(item, pressed);
      });
    if (slot.slotInBtn) slot.slotInBtn->object().SetActive(false);
    if (carriesStory && (index > 0 || tester)) SideStoryId.push_back(item);
    if (!tester) {
      const engine::Prefs& prefs = app().prefs();
      engine::Object* marker = slot.wearingObj.get();
      if (item == prefs.GetString("clothes_" + curCh)) {
        if (marker) marker->SetActive(true);
        beforeObj = marker;
      } else if (item == prefs.GetString("hair_" + curCh)) {
        if (marker) marker->SetActive(true);
        beforeObj_h = marker;
      } else if (item == prefs.GetString("face_" + curCh)) {
        if (marker) marker->SetActive(true);
        beforeObj_f = marker;
      }
    }
  } else {
    if (slot.slotInBtnText) slot.slotInBtnText->text = price + "coin";
    if (slot.slotInBtn) {
      slot.slotInBtn->object().SetActive(true);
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
  if (!sprite || !slot || slot->object().name() != id || !slot->slotImg) co_return;
  slot->slotImg->sprite = sprite;
}

void SelectVell::WriteItemLines() {
  for (size_t i = 0; i < shown_.size() && i < slots.size(); ++i) {
    ItemSlot* slot = slots[i].get();
    if (!slot) continue;
    std::string state = ActiveSelf(slot->wearingObj) ? "worn"
                        : ActiveSelf(slot->lockobj)  ? shown_[i].price
                                                     : "owned";
    app().transcript().Write("item", Cat(i + 1, " | ", shown_[i].item, " | ", state));
  }
}

}  // namespace game
