/*
 * Turns save records into form fields for the server and the server's replies back into checked
 * records. Each request separates a failed exchange from a valid negative answer, so callers can
 * tell "no save" from "could not find out". Both record readers go through ReadSaveRecord, which
 * decides what counts as a valid record. On the way out, PostSave picks the endpoint and SaveForm
 * the matching mode, and the two must agree on which kinds are updates. The content language
 * changes the mode, the title and the language field.
 */
#include "game/story/SaveSlots.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "game/common/GameManager.h"
#include "game/common/ServerRequest.h"
#include "game/common/ServerTool.h"
#include "game/shop/CoinRequests.h"

namespace game {

using engine::Cat;
using engine::Log;
namespace field = rules::save_field;

namespace {

bool IsHome(const std::string& lang) {
  return lang == "ko";
}

// A member that must be a number in range when present; false when it is present and is not.
bool ReadNumber(const nlohmann::json& record, const char* name, int min, int max, int& out) {
  // A missing member leaves the caller's default in place and still counts as success; only a
  // present but unacceptable value fails.
  auto text = Member(record, name);
  if (!text) return true;
  auto value = ParseBoundedInt(*text, min, max);
  if (!value) return false;
  out = *value;
  return true;
}

// Route and episode stay text (they go back into the launch parameters) but must be numbers.
bool CheckedText(const nlohmann::json& record, const char* name, int max, std::string& out) {
  auto text = Member(record, name);
  if (!text) return true;
  if (!ParseBoundedInt(*text, 0, max)) return false;
  out = *text;
  return true;
}

}  // namespace

std::optional<SaveRecord> ReadSaveRecord(const nlohmann::json& member) {
  if (!member.is_object()) return std::nullopt;
  SaveRecord r;
  auto slot = Member(member, field::kSlotIndex);
  // Unlike the other numbers, the slot is required: a record without one is rejected, since it
  // could not be matched to a slot. The automatic slot is the lower bound, so it passes the same
  // check as the manual ones.
  auto slotIndex = slot ? ParseBoundedInt(*slot, kAutoSlot, kManualSlots - 1) : std::nullopt;
  if (!slotIndex) return std::nullopt;
  r.slotIndex = *slotIndex;
  if (!ReadNumber(member, field::kLocation, 0, kMaxLocation, r.location) ||
      !CheckedText(member, field::kRoute, rules::kRoutes, r.ch) ||
      !CheckedText(member, field::kEpisode, rules::kMaxEpisode, r.ep))
    return std::nullopt;
  // These members are free text: a missing one becomes an empty string and never rejects the
  // record.
  std::pair<const char*, std::string*> texts[] = {
      {field::kStory, &r.story},         {field::kTitle, &r.title},
      {field::kChName, &r.chName},       {field::kCurPlace, &r.curPlace},
      {field::kCurScript, &r.curScript}, {field::kCurBg, &r.curBg},
      {field::kCurSound, &r.curSound},   {field::kCurSub, &r.curSub},
      {field::kCurCh, &r.curCh},         {field::kCurClothes, &r.curClothes},
      {field::kSaveTime, &r.save_time}};
  for (auto& [name, out] : texts) *out = Member(member, name).value_or("");
  return r;
}

engine::Task<std::optional<std::vector<SaveRecord>>> RequestSlotList(engine::App& app) {
  engine::FormFields query = {{"mode", "countCheck"}, {"uid", ServerTool::GetUID()}};
  Reply reply = co_await ApiGet(app, "set_proceed.php", GlobalVariant(std::move(query)));
  if (reply.Failed()) {
    Log::Warning(Cat("countCheck : ", reply.error));
    co_return std::nullopt;
  }
  std::vector<SaveRecord> records;
  // An empty list is a successful answer, unlike the nullopt returned for a failed request or a
  // malformed reply.
  if (reply.text == "noData") co_return records;
  Log::Info(reply.body);
  auto json = reply.Json();
  if (!json || !json->is_object() || !json->contains("data") || !(*json)["data"].is_array()) {
    Log::Warning("countCheck : not a slot list");
    co_return std::nullopt;
  }
  // One odd record must not hide the player's other saves.
  for (const auto& member : (*json)["data"]) {
    auto record = ReadSaveRecord(member);
    if (!record) {
      Log::Warning(Cat("countCheck : a record out of range skipped: ", member.dump()));
      continue;
    }
    records.push_back(std::move(*record));
  }
  co_return records;
}

engine::Task<std::optional<bool>> RequestSlotInUse(engine::App& app, int slotIndex) {
  engine::FormFields query = {{"mode", "slotIndexCheck"},
                              {"uid", ServerTool::GetUID()},
                              {field::kSlotIndex, std::to_string(slotIndex)}};
  // The automatic slot bypasses GlobalVariant and switches the mode by itself. The assignment
  // relies on "mode" being the first field of the query.
  if (slotIndex == kAutoSlot) {
    if (GameManager::IsGlobal()) query[0].second = "slotIndexCheck_global";  // and no lang
  } else {
    query = GlobalVariant(std::move(query));
  }
  Reply reply = co_await ApiGet(app, "set_proceed.php", std::move(query));
  if (reply.Failed()) {
    Log::Warning(Cat("slotIndexCheck : ", reply.error));
    co_return std::nullopt;
  }
  // Any answer other than "true" reads as not in use; a failed request has already returned
  // nullopt, so it cannot pass for a free slot.
  co_return reply.text == "true";
}

engine::Task<SlotRecordReply> RequestSlotRecord(engine::App& app, int slotIndex) {
  // The result starts as Failed, so the early returns below need to set a kind only when the
  // server really answered.
  SlotRecordReply result;
  engine::FormFields query = {{"mode", "getStoryInfo"},
                              {"uid", ServerTool::GetUID()},
                              {field::kSlotIndex, std::to_string(slotIndex)}};
  Reply reply = co_await ApiGet(app, "set_proceed.php", GlobalVariant(std::move(query)));
  if (reply.Failed()) {
    Log::Warning(Cat("getStoryInfo : ", reply.error));
    co_return result;
  }
  if (reply.text == "noData") {
    result.kind = SlotRecordReply::Kind::Empty;
    co_return result;
  }
  auto first = FirstRecord(reply);
  result.record = first ? ReadSaveRecord(*first) : std::nullopt;
  // An unreadable record stays Failed rather than Empty, so a slot that holds something is not
  // reported as free.
  if (!result.record) {
    Log::Warning("getStoryInfo : not a save record");
    co_return result;
  }
  result.kind = SlotRecordReply::Kind::Record;
  co_return result;
}

engine::FormFields SaveForm(SaveKind kind, const SaveRecord& r, const std::string& lang) {
  const bool automatic = kind == SaveKind::AutoInsert || kind == SaveKind::AutoUpdate;
  const bool update = kind == SaveKind::OverwriteManual || kind == SaveKind::AutoUpdate;
  std::string mode = update ? "update" : "insert";
  // Only manual saves get the suffix. NewManual in "en" gives "insert_global", while AutoInsert in
  // "en" keeps "insert" and differs from "ko" by its fields alone.
  if (!automatic && !IsHome(lang)) mode += "_global";
  engine::FormFields form = {{"mode", mode},
                             {"uid", ServerTool::GetUID()},
                             {field::kStory, r.story},
                             {field::kRoute, r.ch},
                             {field::kEpisode, r.ep}};
  // The title goes out only for automatic saves in "ko", and must be added here to keep its place
  // between episode and location.
  if (automatic && IsHome(lang)) form.emplace_back(field::kTitle, r.title);
  form.insert(form.end(), {{field::kLocation, std::to_string(r.location)},
                           {field::kSlotIndex, std::to_string(r.slotIndex)},
                           {field::kChName, r.chName},
                           {field::kCurPlace, r.curPlace},
                           {field::kCurScript, r.curScript},
                           {field::kCurBg, r.curBg},
                           {field::kCurSound, r.curSound},
                           {field::kCurSub, r.curSub},
                           {field::kCurCh, r.curCh},
                           {field::kCurClothes, r.curClothes}});
  // The language comes last and is left out for "ko": AutoUpdate in "en" sends "update" without a
  // title but with lang, and in "ko" a title without lang.
  if (!IsHome(lang)) form.emplace_back(field::kLang, lang);
  return form;
}

engine::Task<std::optional<bool>> PostSave(engine::App& app, SaveKind kind,
                                           const SaveRecord& record) {
  // Must select the same kinds as the update test in SaveForm, or the mode would reach the wrong
  // endpoint.
  const bool update = kind == SaveKind::OverwriteManual || kind == SaveKind::AutoUpdate;
  Reply reply = co_await ApiPost(app, update ? "update_proceed.php" : "set_proceed.php",
                                 SaveForm(kind, record, GameManager::CurrentLang()));
  if (reply.Failed()) {
    Log::Warning(Cat("save : ", reply.error));
    co_return std::nullopt;
  }
  Log::Info(reply.text == "ok" ? "ok" : "fail");
  // False means that the server replied with something other than "ok"; nullopt means that the
  // request itself failed.
  co_return reply.text == "ok";
}

}  // namespace game
