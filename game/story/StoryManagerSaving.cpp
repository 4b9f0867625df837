// The story screen's save panel: filling it from the slot list and the slot count, the save
// popup and the manual saves. (StoryManager's other half is StoryManager.cpp.)
#include <algorithm>
#include <array>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/common/GameManager.h"
#include "game/common/PopupManager.h"
#include "game/common/SaveRecord.h"
#include "game/common/StorySession.h"
#include "game/shop/SlotPurchase.h"
#include "game/story/GetScript.h"
#include "game/story/Menu.h"
#include "game/story/SaveSlots.h"
#include "game/story/StoryManager.h"

namespace game {

using engine::ActiveInHierarchy;
using engine::ActiveSelf;
using engine::Cat;
using engine::Log;

namespace {

// A missing entry, child or label is skipped silently, so callers can pass an unset widget
// reference.
void SetChildText(engine::Object* entry, const char* child, const std::string& text) {
  if (!entry) return;
  if (engine::Object* o = entry->Find(child))
    if (auto* label = o->GetComponent<engine::Text>()) label->text = text;
}

void ShowChild(engine::Object* entry, const char* child, bool shown) {
  if (!entry) return;
  if (engine::Object* o = entry->Find(child)) o->SetActive(shown);
}

// The transcript names an entry by its slot index (-1: the automatic slot), as the load panel
// of the main screen does.
std::string EntryNumber(int slotIndex) {
  return std::to_string(slotIndex);
}

}  // namespace

void StoryManager::CheckStateStory() {
  if (auto_save_slot)
    if (auto* button = auto_save_slot->GetComponent<engine::Button>())
      button->interactable = false;  // the game alone writes the automatic slot
  slotStates_.Reset();
  StartTask(FillSlotList());
  StartTask(FillSlotCount());
}

void StoryManager::CheckUserSlotCount() {
  StartTask(FillSlotCount());
}

engine::Task<> StoryManager::FillSlotList() {
  auto records = co_await RequestSlotList(app());
  if (!records) co_return;  // the panel keeps what it showed
  if (records->empty()) SetChildText(auto_save_slot.get(), "name", Tr("save.autoSlot"));
  std::array<bool, kManualSlots> saved{};
  bool automatic = false;
  for (const SaveRecord& r : *records) {
    std::string name;
    if (r.slotIndex == kAutoSlot) {
      name = Tr("load.autoSlotEpisode", {r.chName, r.ep});
      SetChildText(auto_save_slot.get(), "name", name);
      SetChildText(auto_save_slot.get(), "time", r.save_time);
      automatic = true;
    } else {
      saved[static_cast<size_t>(r.slotIndex)] = true;
      engine::Object* entry = slotObj[r.slotIndex].get();
      name = Cat(r.chName, " - ", r.curPlace);
      SetChildText(entry, "name", name);
      SetChildText(entry, "time", r.save_time);
      SetChildText(entry, "script", r.curScript);
      ShowChild(entry, "SlotBuyBtn", false);
    }
    app().transcript().Write("slot",
                             Cat(EntryNumber(r.slotIndex), " | ", name, " | ", r.save_time));
  }
  if (auto_save_slot)
    if (auto* button = auto_save_slot->GetComponent<engine::Button>()) button->interactable = false;
  slotStates_.Listed(saved, automatic);
  LabelEntries();
}

engine::Task<> StoryManager::FillSlotCount() {
  std::optional<int> count = co_await RequestSlotCount(app());
  if (!count) co_return;
  Log::Info(Cat("보유 슬롯 ", *count));
  const int open = std::max(*count, 2);
  for (int i = 0; i < kManualSlots; ++i) {
    engine::Object* entry = slotObj[i].get();
    if (!entry) continue;
    const bool owned = i < open;
    if (auto* image = entry->GetComponent<engine::Image>())
      image->sprite = owned ? slotOn : slotLock;
    if (auto* button = entry->GetComponent<engine::Button>()) button->interactable = owned;
    ShowChild(entry, "SlotBuyBtn", !owned);
  }
  slotStates_.Counted(*count);
  LabelEntries();
}

// Entries without a save say whether they are free or locked (with the slot price).
void StoryManager::LabelEntries() {
  for (int i = 0; i < kManualSlots; ++i) {
    engine::Object* entry = slotObj[i].get();
    const auto state = slotStates_.Of(i);
    if (!entry || state == SlotRowStates::Row::Unknown) continue;
    if (state != SlotRowStates::Row::Saved) SetChildText(entry, "name", slotStates_.Label(i));
    ShowChild(entry, "lockMark", state == SlotRowStates::Row::Locked);
  }
  if (auto summary = slotStates_.Summary()) app().transcript().Write("slot-rows", *summary);
}

void StoryManager::ShowSavePanel() {
  savePanelFromPreview_ = ActiveSelf(NextStoryCanvas);
  CheckStateStory();
  Show(PopupCanvas, false);
  Show(Popup2, false);
  Show(FrontCanvas, true);
  Show(BackCanvas, true);
  Show(NextStoryCanvas, false);
  if (Menu* menu = Menu::ins.get()) menu->OpenSavePanel();
}

void StoryManager::ShowSavePopup(int index) {
  if (index < 0 || index >= kManualSlots) return;
  chName = ChName(ch());
  curPlace = Session().stage().place;
  GetScript* script = GetScript::ins.get();
  curScript = script && script->ScriptText ? script->ScriptText->text : std::string();
  if (SaveName) SaveName->text = Cat(ChNameShown(ch()), " - ", curPlace);
  if (SaveScript) SaveScript->text = curScript;
  slotIndex = index;
  Show(SavePopup, true);
}

void StoryManager::SaveStory() {
  if (saving_) return;  // one save at a time
  // The index travels by value, so opening the popup for another slot meanwhile does not redirect
  // this save.
  StartTask(Save(slotIndex));
}

engine::Task<> StoryManager::Save(int index) {
  saving_ = true;
  GetScript* script = GetScript::ins.get();
  // A question waiting for its answer is saved at the question's own line, so that a load
  // opens it again as it was.
  if (script && ActiveInHierarchy(script->SelectBox)) Log::Info("!!!!!!!!!!!!!!!!!!!!!!!!!!!!");
  const StoryLaunch& launch = Session().launch();
  const StoryStage& stage = Session().stage();
  const bool home = !GameManager::IsGlobal();
  SaveRecord record;
  record.slotIndex = index;
  record.story = std::string(Session().storyName());
  record.ch = launch.route;
  record.ep = launch.episode;
  // New and overwritten saves record the same line: the one a load comes back to.
  record.location = script ? script->ResumeLine() : std::max(stage.line - 1, 0);
  record.chName = home ? chName : ChNameEnglish(chName);
  record.curPlace = curPlace;
  record.curScript = curScript;
  record.curBg = stage.background;
  record.curSound = stage.music;
  record.curSub = stage.subImage;
  // A sub image the puppets have covered since is not brought back by a load.
  if (script && script->subImg && !script->subImg->activeSelf()) {
    record.curSub = kSubImageHidden;
    Log::Info(Cat("change curSub ", record.curSub));
  }
  record.curCh = stage.puppet;
  record.curClothes = stage.costume;
  Log::Info(Cat("story ", record.story, " ch ", record.ch, " ep ", record.ep, " location ",
                record.location, " slotIndex ", record.slotIndex, " chName ", record.chName,
                " curPlace ", record.curPlace, " curBg ", record.curBg, " curSound ",
                record.curSound, " curSub ", record.curSub, " curCh ", record.curCh, " curClothes ",
                record.curClothes));

  std::optional<bool> inUse = co_await RequestSlotInUse(app(), index);
  std::optional<bool> saved;
  if (inUse) {
    if (*inUse) Log::Info("스토리 데이터 업데이트");
    saved =
        co_await PostSave(app(), *inUse ? SaveKind::OverwriteManual : SaveKind::NewManual, record);
  }
  saving_ = false;
  if (!saved || !*saved) {
    // The save popup stays open for another try.
    PopupManager::Keep(Tr("save.title"), Tr("save.failed"));
    co_return;
  }
  if (!*inUse) Log::Info("세이브 성공");
  Show(SavePopup, false);
  ShowSaveOk();
  app().transcript().Write("saved", EntryNumber(index));
  CheckStateStory();
}

void StoryManager::ContinueAfterSave() {
  x();
  if (Menu* menu = Menu::ins.get()) menu->ClickBack();
  if (!savePanelFromPreview_) return;
  savePanelFromPreview_ = false;
  Show(BackCanvas, false);
  Show(FrontCanvas, false);
  Show(NextStoryCanvas, true);
}

void StoryManager::ShowSaveOk() {
  // This name makes HidePopup return to the main screen once the message is closed.
  popup_name = "save_ok";
  Show(PopupCanvas, true);
  // Both popups share PopupCanvas, so the question is hidden before the message appears.
  Show(Popup2, false);
  Show(Popup, true);
}

}  // namespace game
