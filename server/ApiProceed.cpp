// set_proceed.php and update_proceed.php: save slots, and the gallery unlock.
#include "server/Api.h"
#include "server/Validate.h"

namespace server {

using nlohmann::json;
namespace field = rules::save_field;

namespace {

// The limit ReadSave hands to IsCleanText for each free text of a save on its own, not for the
// save as a whole.
constexpr size_t kMaxSaveText = 4096;

// Both countCheck and getStoryInfo answer through here, so a client reads one shape. Numbers go
// out as strings: slot 2 becomes "2".
json SaveJson(const SaveRecord& r) {
  return {{field::kSlotIndex, std::to_string(r.slotIndex)},
          {field::kStory, r.story},
          {field::kRoute, std::to_string(r.ch)},
          {field::kEpisode, std::to_string(r.ep)},
          {field::kTitle, r.title},
          {field::kLocation, std::to_string(r.location)},
          {field::kChName, r.chName},
          {field::kCurPlace, r.curPlace},
          {field::kCurScript, r.curScript},
          {field::kCurBg, r.curBg},
          {field::kCurSound, r.curSound},
          {field::kCurSub, r.curSub},
          {field::kCurCh, r.curCh},
          {field::kCurClothes, r.curClothes},
          {field::kLang, r.lang},
          {field::kSaveTime, r.saveTime}};
}

// All or nothing: one missing or out-of-range value gives nullopt, and Save then stores nothing.
// The save time is not read from the request, though SaveJson sends it back.
std::optional<SaveRecord> ReadSave(const Params& p) {
  SaveRecord r;
  r.story = p.Get(field::kStory);
  auto ch = IntParam(p, field::kRoute, 0, rules::kRoutes);
  auto ep = IntParam(p, field::kEpisode, 0, rules::kMaxEpisode);
  // slotIndexCheck and getStoryInfo accept this same slot range, so a slot that can be written can
  // also be asked for. Change the three together.
  auto slot = IntParam(p, field::kSlotIndex, rules::kAutoSlot, rules::kManualSlots - 1);
  // -1 is accepted here too, one below the 0 at which route and episode start.
  auto location = ParseInt(p.Get(field::kLocation), -1, rules::kMaxLocation);
  auto lang = RecordedLang(p);
  if (!IsStoryKind(r.story) || !ch || !ep || !slot || !location || !lang) return std::nullopt;
  r.ch = *ch;
  r.ep = *ep;
  r.slotIndex = *slot;
  r.location = *location;
  r.lang = *lang;
  // Each request field is paired with the address of its member in r, so r must stay in place
  // until the loop ends. A new text field needs a pair here and a line in SaveJson.
  std::pair<const char*, std::string*> texts[] = {
      {field::kTitle, &r.title},          {field::kChName, &r.chName},
      {field::kCurPlace, &r.curPlace},    {field::kCurScript, &r.curScript},
      {field::kCurBg, &r.curBg},          {field::kCurSound, &r.curSound},
      {field::kCurSub, &r.curSub},        {field::kCurCh, &r.curCh},
      {field::kCurClothes, &r.curClothes}};
  for (auto& [name, out] : texts) {
    *out = p.Get(name);
    // One refused text drops the whole record, including the texts already copied.
    if (!IsCleanText(*out, kMaxSaveText, ControlChars::Allowed)) return std::nullopt;
  }
  return r;
}

// Shared by insert and update, which both end in PutSave. It does not check the player itself:
// both handlers call RefusePlayer first.
Reply Save(const Context& ctx, const Params& p) {
  auto record = ReadSave(p);
  if (!record) return Reply::Fail();
  return ctx.store.PutSave(p.Get("uid"), *record) == WriteResult::Ok ? Reply::Plain("ok")
                                                                     : Reply::Fail();
}

// Routes count from 1 here, while a save may also carry route 0.
Reply SetGallery(const Context& ctx, const Params& p) {
  auto ch = IntParam(p, "ch", 1, rules::kRoutes);
  std::string name = p.Get("illustration");
  if (!ch) return Reply::Fail();
  auto cells = ctx.content.gallery.find(*ch);
  if (cells == ctx.content.gallery.end()) return Reply::Fail();
  // The name must match a cell of this very route: one listed only under route 2 is refused for ch
  // 1, and nothing is written.
  bool listed = false;
  for (const auto& cell : cells->second) listed = listed || cell.illust == name;
  if (!listed) return Reply::Fail();
  return ctx.store.UnlockIllustration(p.Get("uid"), *ch, name) == WriteResult::Ok
             ? Reply::Plain("ok")
             : Reply::Fail();
}

}  // namespace

Reply HandleSetProceed(const Context& ctx, const Params& p) {
  // This stands before the modes, so none of them reads or writes a save for a refused player.
  if (auto refused = RefusePlayer(ctx, p)) return *refused;
  std::string uid = p.Get("uid");
  std::string mode = p.Get("mode");

  if (IsMode(p, "countCheck")) {
    // The language must be acceptable but does not choose the saves: ListSaves gets the uid alone.
    if (!RecordedLang(p)) return Reply::Fail();
    auto saves = ctx.store.ListSaves(uid);
    // A player without saves gets the plain text "noData", not an empty data array.
    if (saves.empty()) return Reply::Plain("noData");
    json data = json::array();
    for (const auto& save : saves) data.push_back(SaveJson(save));
    return Reply::Json({{"data", data}});
  }
  if (mode == "userSlotCheck") {
    auto player = ctx.store.GetPlayer(uid);
    return player ? Reply::Plain(std::to_string(player->slots)) : Reply::Fail();
  }
  if (IsMode(p, "slotIndexCheck")) {
    auto slot = IntParam(p, field::kSlotIndex, rules::kAutoSlot, rules::kManualSlots - 1);
    if (!slot || !RecordedLang(p)) return Reply::Fail();
    // An empty slot is a normal answer, "false"; only a slot outside the range fails.
    return Reply::Plain(ctx.store.GetSave(uid, *slot) ? "true" : "false");
  }
  if (IsMode(p, "getStoryInfo")) {
    auto slot = IntParam(p, field::kSlotIndex, rules::kAutoSlot, rules::kManualSlots - 1);
    if (!slot || !RecordedLang(p)) return Reply::Fail();
    auto save = ctx.store.GetSave(uid, *slot);
    if (!save) return Reply::Plain("noData");
    // The single save is wrapped in an array, so data has the same form as in countCheck.
    return Reply::Json({{"data", json::array({SaveJson(*save)})}});
  }
  if (IsMode(p, "insert")) return Save(ctx, p);
  if (mode == "setGallery") return SetGallery(ctx, p);
  return Reply::Fail();
}

Reply HandleUpdateProceed(const Context& ctx, const Params& p) {
  if (auto refused = RefusePlayer(ctx, p)) return *refused;
  if (IsMode(p, "update")) return Save(ctx, p);
  return Reply::Fail();
}

}  // namespace server
