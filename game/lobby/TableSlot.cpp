/*
 * Fills and labels a load panel's rows from two separate replies, the slot list and the owned
 * count. FillSlotRows passes the list to ShowSlots, LockUnownedSlots passes the count to
 * LockSlots, and both paths end in LabelSlotRows. The shared SlotRowStates carries what each reply
 * told, so the labels can be worked out whichever comes first. The states must be reset before
 * either reply is recorded in them.
 */
#include "game/lobby/TableSlot.h"

#include <algorithm>
#include <array>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/common/GameManager.h"
#include "game/common/SceneKit.h"
#include "game/common/StorySession.h"
#include "game/shop/SlotPurchase.h"
#include "game/story/GetScript.h"
#include "game/story/SaveSlots.h"
#include "game/story/StoryManager.h"

namespace game {

using engine::Cat;

namespace {

// Null rows and null text handles are skipped, so a panel may leave out any of them; empty strings
// clear a row.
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
               const std::string& lang, SlotRowStates& states) {
  for (const auto& row : rows) SetRow(row.get(), "", "", "");
  SetRow(autoRow, "", "", "");
  // Sized by the manual slots, not by the rows, hence the second bound check before a slot is
  // marked as saved.
  std::array<bool, kManualSlots> saved{};
  bool automatic = false;
  for (const SaveRecord& r : records) {
    // Tested first because the automatic slot's index is not a position in rows. A record that
    // fits neither branch is dropped without a transcript line.
    if (r.slotIndex == kAutoSlot) {
      std::string episode = TrIn(lang, "load.autoSlotEpisode", {r.chName, r.ep});
      SetRow(autoRow, episode, r.save_time, "");
      automatic = true;
      app.transcript().Write("slot", Cat(r.slotIndex, " | ", episode, " | ", r.save_time));
    } else if (r.slotIndex >= 0 && r.slotIndex < static_cast<int>(rows.size())) {
      std::string name = r.chName + " - " + r.curPlace;
      SetRow(rows[static_cast<size_t>(r.slotIndex)].get(), name, r.save_time, r.curScript);
      if (r.slotIndex < kManualSlots) saved[static_cast<size_t>(r.slotIndex)] = true;
      app.transcript().Write("slot", Cat(r.slotIndex, " | ", name, " | ", r.save_time));
    }
  }
  // The states must have the list before the labelling below, which reads them to tell saved rows
  // from empty ones.
  states.Listed(saved, automatic);
  LabelSlotRows(app, rows, autoRow, states);
}

void LockSlots(int owned, const std::vector<engine::Ref<TableSlot>>& rows,
               const std::shared_ptr<engine::Sprite>& slotLock, SlotRowStates& states) {
  // With 8 rows, a count of 5 locks rows 5 to 7, and a count of 0 still leaves rows 0 and 1 alone.
  // Taking the maximum before the cast also keeps a negative count from turning into a huge index.
  const size_t first = static_cast<size_t>(std::max(owned, 2));
  for (size_t i = first; i < rows.size(); ++i) {
    TableSlot* row = rows[i].get();
    if (!row) continue;
    if (row->image) row->image->sprite = slotLock;
    if (row->button) row->button->interactable = false;
  }
  states.Counted(owned);
}

// Quieter than the ink of a saved row, still readable on the cream card.
constexpr engine::Color kEmptyInk = engine::Color::Rgb(112, 98, 108);

void LabelSlotRows(engine::App& app, const std::vector<engine::Ref<TableSlot>>& rows,
                   TableSlot* autoRow, const SlotRowStates& states) {
  for (size_t i = 0; i < rows.size(); ++i) {
    TableSlot* row = rows[i].get();
    if (!row) continue;
    const auto state = states.Of(static_cast<int>(i));
    // Too little is known about this row yet, so its text, colour and lock mark stay as they are
    // until a later call.
    if (state == SlotRowStates::Row::Unknown) continue;
    // A saved row keeps the name ShowSlots wrote; the other known states get their label here.
    if (row->name && state != SlotRowStates::Row::Saved)
      row->name->text = states.Label(static_cast<int>(i));
    // An empty row reads quieter than a saved one; a locked one is light on its plum.
    if (row->name)
      row->name->color = state == SlotRowStates::Row::Locked  ? kit::kBlush
                         : state == SlotRowStates::Row::Empty ? kEmptyInk
                                                              : kit::kInk;
    engine::Show(row->lockMark, state == SlotRowStates::Row::Locked);
  }
  if (autoRow && autoRow->name && states.Of(kAutoSlot) == SlotRowStates::Row::Empty)
    autoRow->name->text = EmptySlotText();
  if (auto summary = states.Summary()) app.transcript().Write("slot-rows", *summary);
}

engine::Task<> FillSlotRows(engine::App& app, const std::vector<engine::Ref<TableSlot>>& rows,
                            const engine::Ref<TableSlot>& autoRow, SlotRowStates& states) {
  states.Reset();
  auto records = co_await RequestSlotList(app);
  if (!records) co_return;  // logged; the rows keep what they showed
  // The language is read after the wait, so the automatic row uses the one in force when the reply
  // arrives.
  ShowSlots(app, *records, rows, autoRow.get(), GameManager::CurrentLang(), states);
}

engine::Task<> LockUnownedSlots(engine::App& app, const std::vector<engine::Ref<TableSlot>>& rows,
                                const engine::Ref<TableSlot>& autoRow,
                                const std::shared_ptr<engine::Sprite>& slotLock,
                                SlotRowStates& states) {
  auto owned = co_await RequestSlotCount(app);
  if (!owned) co_return;  // logged; nothing is locked by this opening
  // Locking records the count in the states, so it has to come before the labelling that reads it.
  LockSlots(*owned, rows, slotLock, states);
  LabelSlotRows(app, rows, autoRow.get(), states);
}

// Resume comes first because both log lines read the session it has just set up.
void ApplySavedGame(const SaveRecord& record) {
  Session().Resume(record);
  engine::Log::Info(Cat("InfoParse GetStory.curLine Data : ", Session().stage().line));
  // "m-2-5" for a main episode, "s-1-3" for a side story, "prologue" for the prologue.
  engine::Log::Info(Cat("asset key : ", Session().launch().folder));
}

// Works on its own copy; each line feed becomes one space, so two in a row leave two spaces.
std::string OneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

std::string EmptySlotMessage() {
  return Tr("load.empty");
}

UiText LoadQuestion(int slotIndex) {
  return Ui(slotIndex == kAutoSlot ? "load.questionAuto" : "load.question");
}

}  // namespace game
