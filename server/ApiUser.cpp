// getuser.php and signup.php: the player record and the account modes.
#include "server/Api.h"
#include "server/Limits.h"
#include "server/Metrics.h"
#include "server/Validate.h"

namespace server {

using nlohmann::json;

namespace {

// A new player starts with at most this many coins, whatever the sign-up asks for.
constexpr int kMaxSignupCoins = 30;

// A name must pass both limits: 41 plain letters are refused by the code point count although they
// are well under 160. An empty name is refused too.
bool IsValidName(const std::string& name) {
  return !name.empty() && IsCleanText(name, 160, ControlChars::Refused) && CodePoints(name) <= 40;
}

// Used for fuid and gid. Unlike IsValidName, it makes no test for emptiness of its own.
bool IsValidAccountText(const std::string& text) {
  return IsCleanText(text, 256, ControlChars::Refused);
}

// The client sends the text "null" when it has no signed-in account.
std::optional<std::string> GidValue(const Params& p) {
  if (!p.Has("gid") || p.Get("gid") == "null") return std::nullopt;
  return p.Get("gid");
}

// Sent for a plain getuser request and after a sign-up. Numbers go out as strings, and a player
// without a gid gets a JSON null, not the text "null".
Reply UserRecord(const Player& player) {
  json record = {{"uid", player.uid},
                 {"last_name", player.lastName},
                 {"fuid", player.fuid},
                 {"gid", player.gid ? json(*player.gid) : json(nullptr)},
                 {"coin", std::to_string(player.coins)},
                 {"slot", std::to_string(player.slots)},
                 {"version", player.version}};
  return Reply::Json({{"data", json::array({record})}});
}

// Folds every result but Ok into the same failure, so the client does not learn why a write was
// refused.
Reply Done(WriteResult result) {
  return result == WriteResult::Ok ? Reply::Plain("ok") : Reply::Fail();
}

// Answers with keys "1" to "9" in both objects, however many cells the route has.
Reply Gallery(const Context& ctx, const std::string& uid, int ch) {
  auto unlocked = ctx.store.UnlockedIllustrations(uid, ch);
  auto it = ctx.content.gallery.find(ch);
  json open = json::object();
  json title = json::object();
  for (size_t k = 1; k <= 9; ++k) {
    const GalleryCell* cell = nullptr;
    // Keys count from 1 and the vector from 0. With four cells, keys 1 to 4 find one, while 5 to 9
    // stay null and give "0" and an empty title.
    if (it != ctx.content.gallery.end() && k <= it->second.size()) cell = &it->second[k - 1];
    std::string key = std::to_string(k);
    // A locked cell shows "0" here, but its title is still sent below.
    open[key] = cell != nullptr && unlocked.count(cell->illust) != 0 ? cell->illust : "0";
    title[key] = cell != nullptr ? cell->title.Get("ko") : "";
  }
  return Reply::Json({{"open", open}, {"title", title}});
}

}  // namespace

// An empty mode asks for the player record; an unknown one falls through to the failure at the
// end.
Reply HandleGetUser(const Context& ctx, const Params& p) {
  if (auto refused = RefusePlayer(ctx, p)) return *refused;
  std::string uid = p.Get("uid");
  std::string mode = p.Get("mode");

  if (mode.empty()) {
    auto player = ctx.store.GetPlayer(uid);
    return player ? UserRecord(*player) : Reply::Fail();
  }
  if (mode == "updateVersion") {
    std::string version = p.Get("version");
    if (version.empty() || !IsCleanText(version, 32, ControlChars::Refused)) return Reply::Fail();
    return Done(ctx.store.SetVersion(uid, version));
  }
  if (mode == "setFuid") {
    std::string fuid = p.Get("fuid");
    auto gid = GidValue(p);
    // The fuid parameter must be present, while gid may be absent or "null", which passes nullopt
    // on to SetAccount.
    if (!p.Has("fuid") || !IsValidAccountText(fuid) || (gid && !IsValidAccountText(*gid))) {
      return Reply::Fail();
    }
    return Done(ctx.store.SetAccount(uid, fuid, gid));
  }
  if (mode == "setToken") {
    std::string token = p.Get("token");
    if (token.empty() || !IsCleanText(token, 4096, ControlChars::Refused)) return Reply::Fail();
    return Done(ctx.store.SetPushToken(uid, token));
  }
  if (mode == "changeName") {
    std::string name = p.Get("last_name");
    if (!IsValidName(name)) return Reply::Fail();
    // The name is checked before this call, so a malformed one never reaches the step that carries
    // the price.
    if (ctx.store.ChangeName(uid, name, kNameChangePrice) != WriteResult::Ok) return Reply::Fail();
    // The client gets the new name back here, where the other setters answer "ok".
    return Reply::Plain(name);
  }
  if (mode == "getCoinInfo") {
    auto coins = ctx.store.Coins(uid);
    return coins ? Reply::Plain(std::to_string(*coins)) : Reply::Fail();
  }
  if (IsMode(p, "getOpenStory")) {
    std::string story = p.Get("story");
    auto ch = IntParam(p, "ch", 0, rules::kRoutes);
    auto ep = IntParam(p, "ep", 0, rules::kMaxEpisode);
    if (!IsStoryKind(story) || !ch || !ep || !RecordedLang(p)) return Reply::Fail();
    const Episode* episode = ctx.content.FindEpisode(story, *ch, *ep);
    // An episode the catalogue does not know is "false", not a failure. For a free one the store
    // is not asked.
    bool open = episode != nullptr && (episode->free || ctx.store.IsOpened(uid, story, *ch, *ep));
    return Reply::Plain(open ? "true" : "false");
  }
  if (mode == "a_getGallery") {
    // Route 0 is refused, as in setGallery.
    auto ch = IntParam(p, "ch", 1, rules::kRoutes);
    if (!ch) return Reply::Fail();
    return Gallery(ctx, uid, *ch);
  }
  return Reply::Fail();
}

Reply HandleSignup(const Context& ctx, const Params& p) {
  // The uid has no player yet, so this check must not demand one.
  if (auto refused = RefusePlayer(ctx, p, /*mustExist=*/false)) return *refused;
  NewPlayer player;
  player.uid = p.Get("uid");
  player.lastName = p.Get("last_name");
  player.fuid = p.Get("fuid");
  player.gid = GidValue(p);
  player.version = p.Get("version");
  auto coins = IntParam(p, "coin", 0, kMaxSignupCoins);
  // Every value is checked before CreatePlayer, so a bad field leaves no half-made player. Asking
  // for 31 coins fails the sign-up; it is not cut down to 30.
  if (!coins || !IsValidName(player.lastName) || !IsValidAccountText(player.fuid) ||
      (player.gid && !IsValidAccountText(*player.gid)) ||
      !IsCleanText(player.version, 32, ControlChars::Refused)) {
    return Reply::Fail();
  }
  player.coins = *coins;
  if (ctx.store.CreatePlayer(player) != WriteResult::Ok) return Reply::Fail();
  // Counted only once the player is stored, so refused sign-ups stay out of the number.
  ctx.metrics.CountSignUp();
  // Read back from the store because the reply carries values, such as the slot count, that the
  // request did not set.
  auto created = ctx.store.GetPlayer(player.uid);
  return created ? UserRecord(*created) : Reply::Fail();
}

}  // namespace server
