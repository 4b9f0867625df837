#include "game/lobby/TableSlot.h"

#include <algorithm>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/shop/SlotPurchase.h"
#include "game/startup/GameManager.h"
#include "game/story/GetScript.h"
#include "game/story/SaveSlots.h"
#include "game/story/ScriptSpeed.h"
#include "game/story/StoryManager.h"

namespace game {

using engine::Cat;

namespace {

void SetRow(TableSlot* row, const std::string& name, const std::string& time,
            const std::string& script) {
  if (!row) return;
  if (row->name) row->name->text = name;
  if (row->time) row->time->text = time;
  if (row->script) row->script->text = script;
}

}  // namespace

void ShowSlots(engine::App& app, const std::vector<SaveRecord>& records,
               const std::vector<engine::Ref<TableSlot>>& rows, TableSlot* autoRow,
               const std::string& lang) {
  for (const auto& row : rows) SetRow(row.get(), "", "", "");
  SetRow(autoRow, "", "", "");
  for (const SaveRecord& r : records) {
    if (r.slotIndex == kAutoSlot) {
      std::string episode =
          r.chName + " - " + r.ep + (lang == "ko" ? "화 (자동저장)" : "ep (auto save)");
      SetRow(autoRow, episode, r.save_time, "");
      app.transcript().Write("slot", Cat(r.slotIndex, " | ", episode, " | ", r.save_time));
    } else if (r.slotIndex >= 0 && r.slotIndex < static_cast<int>(rows.size())) {
      std::string name = r.chName + " - " + r.curPlace;
      SetRow(rows[static_cast<size_t>(r.slotIndex)].get(), name, r.save_time, r.curScript);
      app.transcript().Write("slot", Cat(r.slotIndex, " | ", name, " | ", r.save_time));
    }
  }
}

void LockSlots(int owned, const std::vector<engine::Ref<TableSlot>>& rows,
               const std::shared_ptr<engine::Sprite>& slotLock) {
  const size_t first = static_cast<size_t>(std::max(owned, 2));
  for (size_t i = first; i < rows.size(); ++i) {
    TableSlot* row = rows[i].get();
    if (!row) continue;
    if (row->image) row->image->sprite = slotLock;
    if (row->button) row->button->interactable = false;
  }
}

engine::Task<> FillSlotRows(engine::App& app, const std::vector<engine::Ref<TableSlot>>& rows,
                            const engine::Ref<TableSlot>& autoRow) {
  auto records = co_await RequestSlotList(app);
  if (!records) co_return;  // logged; the rows keep what they showed
  ShowSlots(app, *records, rows, autoRow.get(), GameManager::CurrentLang());
}

engine::Task<> LockUnownedSlots(engine::App& app, const std::vector<engine::Ref<TableSlot>>& rows,
                                const std::shared_ptr<engine::Sprite>& slotLock) {
  auto owned = co_await RequestSlotCount(app);
  if (!owned) co_return;  // logged; nothing is locked by this opening
  LockSlots(*owned, rows, slotLock);
}

void ApplySavedGame(const SaveRecord& record) {
  StoryManager::story = record.story;
  StoryManager::ch = record.ch;
  StoryManager::ep = record.ep;
  GetScript::curLine = record.location;  // the line the save was made on
  GetScript::curBg = record.curBg;
  GetScript::curSound = record.curSound;
  GetScript::curSub = record.curSub;
  GetScript::curCh = record.curCh;
  GetScript::curPlace = record.curPlace;
  GetScript::curClothes = record.curClothes;
  engine::Log::Info(Cat("InfoParse GetStory.curLine Data : ", GetScript::curLine));
  StoryManager::isLoad = true;
  // "m-2-5" for a main episode, "s-1-3" for a side story, "prologue" for the prologue.
  StoryManager::assetUrl = StoryManager::EpisodeFolder(record.story, record.ch, record.ep);
  engine::Log::Info(Cat("asset key : ", StoryManager::assetUrl));
  NewStart() = false;
}

std::string LoadQuestion(int slotIndex) {
  return slotIndex == kAutoSlot ? "자동저장된 회차부터\n이어서 보시겠습니까?"
                                : "이어서 보시겠습니까?";
}

}  // namespace game
