#pragma once
// One row of a load panel: the save's name, time and line texts, the row's picture (the lock
// on a slot the player does not own) and its button.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "game/story/SaveRecord.h"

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
};

// The rows' texts from a slot list: every row emptied first, then each record's row filled
// (a later record for one slot wins). The automatic row names the episode in the language.
// Each filled row goes to the transcript ("slot N | NAME | TIME", -1 the automatic one).
void ShowSlots(engine::App& app, const std::vector<SaveRecord>& records,
               const std::vector<engine::Ref<TableSlot>>& rows, TableSlot* autoRow,
               const std::string& lang);
// Locks the rows the player does not own: two are always owned.
void LockSlots(int owned, const std::vector<engine::Ref<TableSlot>>& rows,
               const std::shared_ptr<engine::Sprite>& slotLock);
// A load panel's two requests: the slot list fills the rows (a failed request leaves them as
// they were) and the owned count locks the rest. The rows belong to the task's behaviour.
engine::Task<> FillSlotRows(engine::App& app, const std::vector<engine::Ref<TableSlot>>& rows,
                            const engine::Ref<TableSlot>& autoRow);
engine::Task<> LockUnownedSlots(engine::App& app, const std::vector<engine::Ref<TableSlot>>& rows,
                                const std::shared_ptr<engine::Sprite>& slotLock);
// The launch parameters and the stage state of a saved game: the story opens at the saved
// line (line 0 for the automatic slot) and rebuilds the stage.
void ApplySavedGame(const SaveRecord& record);
// "이어하기" questions for a manual and for the automatic slot.
std::string LoadQuestion(int slotIndex);

}  // namespace game
