#pragma once
// One row of a load panel: the save's name, time and line texts, the row's picture (the lock
// on a slot the player does not own) and its button.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "game/common/SaveRecord.h"
#include "game/common/UiText.h"
#include "game/story/SlotRowStates.h"

namespace engine {
class App;
class Button;
class Image;
class Text;
struct Sprite;
}  // namespace engine

namespace game {

class TableSlot : public engine::Cloneable<TableSlot> {
 public:
  engine::Ref<engine::Text> name, time, script;
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Object> lockMark;  // shown on a slot the player does not own
};

// The rows' texts from a slot list: every row emptied first, then each record's row filled
// (a later record for one slot wins). The automatic row names the episode in the language.
// Each filled row goes to the transcript ("slot N | NAME | TIME", -1 the automatic one).
void ShowSlots(engine::App& app, const std::vector<SaveRecord>& records,
               const std::vector<engine::Ref<TableSlot>>& rows, TableSlot* autoRow,
               const std::string& lang, SlotRowStates& states);
// Locks the rows the player does not own: two are always owned.
void LockSlots(int owned, const std::vector<engine::Ref<TableSlot>>& rows,
               const std::shared_ptr<engine::Sprite>& slotLock, SlotRowStates& states);
// Labels the rows without a save as far as the states know them ("빈 슬롯", or the lock mark
// and the price), and tells the transcript once both replies are in ("slot-rows ...").
void LabelSlotRows(engine::App& app, const std::vector<engine::Ref<TableSlot>>& rows,
                   TableSlot* autoRow, const SlotRowStates& states);
// A load panel's two requests (the states reset first): the slot list fills the rows (a
// failed request leaves them as they were) and the owned count locks the rest. The rows and
// the states belong to the task's behaviour.
engine::Task<> FillSlotRows(engine::App& app, const std::vector<engine::Ref<TableSlot>>& rows,
                            const engine::Ref<TableSlot>& autoRow, SlotRowStates& states);
engine::Task<> LockUnownedSlots(engine::App& app, const std::vector<engine::Ref<TableSlot>>& rows,
                                const engine::Ref<TableSlot>& autoRow,
                                const std::shared_ptr<engine::Sprite>& slotLock,
                                SlotRowStates& states);
// The launch parameters and the stage state of a saved game: the story opens at the saved
// line (line 0 for the automatic slot) and rebuilds the stage.
void ApplySavedGame(const SaveRecord& record);
// The load panel's questions for a manual and for the automatic slot.
UiText LoadQuestion(int slotIndex);
// A text for one transcript line: line breaks become spaces.
std::string OneLine(std::string text);
// The message of a slot without a save, in the language in force.
std::string EmptySlotMessage();

}  // namespace game
