#pragma once
// The save-slot requests of "set_proceed.php" and "update_proceed.php", in both language forms.
// Every number read back is range-checked: a slot list skips a record with a slot, route,
// episode or line out of range; one slot's record out of range counts as a failed reply.
//
//   auto list = co_await RequestSlotList(app());     // nullopt: failed; empty: "noData"
//   auto record = co_await RequestSlotRecord(app(), 3);
//   if (record.Failed()) ... else if (record.Empty()) ... else use *record.record
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Task.h"
#include "engine/net/HttpClient.h"
#include "game/common/SaveRecord.h"

namespace engine {
class App;
}

namespace game {

// Slot list ("countCheck"): every record with slotIndex, chName, ep, curPlace, curScript,
// save_time. nullopt when the request failed or is no list; empty for "noData".
engine::Task<std::optional<std::vector<SaveRecord>>> RequestSlotList(engine::App& app);

// Slot in use ("slotIndexCheck"): manual slots carry the language form; the automatic slot's
// request never carries a lang. nullopt when the request failed.
engine::Task<std::optional<bool>> RequestSlotInUse(engine::App& app, int slotIndex);

// One slot's record ("getStoryInfo"), as the load panel reads it back.
struct SlotRecordReply {
  enum class Kind { Failed, Empty, Record } kind = Kind::Failed;
  std::optional<SaveRecord> record;
  bool Failed() const { return kind == Kind::Failed; }
  bool Empty() const { return kind == Kind::Empty; }
};
engine::Task<SlotRecordReply> RequestSlotRecord(engine::App& app, int slotIndex);

// How a record is written: a new manual save, an overwritten one, or the automatic slot
// (new or in use).
enum class SaveKind { NewManual, OverwriteManual, AutoInsert, AutoUpdate };
// The form fields in the order the server reads them, for the content language lang.
engine::FormFields SaveForm(SaveKind kind, const SaveRecord& record, const std::string& lang);
// Posts the record; true when the server answered "ok".
engine::Task<std::optional<bool>> PostSave(engine::App& app, SaveKind kind,
                                           const SaveRecord& record);

// A JSON record as a save record (members read as text); nullopt when a number is out of range.
std::optional<SaveRecord> ReadSaveRecord(const nlohmann::json& member);

}  // namespace game
