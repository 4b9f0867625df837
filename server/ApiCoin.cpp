// update_coin.php: spending, slot purchase, opening episodes and free-app rewards.
#include "server/Api.h"
#include "server/Limits.h"
#include "server/Metrics.h"
#include "server/Validate.h"

namespace server {

using nlohmann::json;

namespace {

// Upper bound of a single spend. A request for 1000001 coins is refused, not reduced to the limit.
constexpr int kMaxSpend = 1000000;

}  // namespace

// The player check comes before the modes, so a uid that RefusePlayer turns away reaches none of
// them.
Reply HandleUpdateCoin(const Context& ctx, const Params& p) {
  if (auto refused = RefusePlayer(ctx, p)) return *refused;
  std::string uid = p.Get("uid");
  std::string mode = p.Get("mode");

  if (mode == "consume_coin") {
    // The minimum of 1 keeps out zero and negative amounts; a negative spend would otherwise ask
    // the store to add coins.
    auto coin = IntParam(p, "coin", 1, kMaxSpend);
    if (!coin) return Reply::Fail();
    if (ctx.store.SpendCoins(uid, *coin, "spend") != WriteResult::Ok) return Reply::Fail();
    // Counted after the store has accepted the spend, so refused ones stay out of the metrics.
    ctx.metrics.CountCoinsSpent(*coin);
    return Reply::Plain("ok");
  }
  if (mode == "set_slot") {
    auto slots = ctx.store.AddSlot(uid, rules::kSlotLimit, kSlotPrice);
    return slots ? Reply::Plain(std::to_string(*slots)) : Reply::Fail();
  }
  if (IsMode(p, "set_userOpenStory")) {
    std::string story = p.Get("story");
    auto ch = IntParam(p, "ch", 0, rules::kRoutes);
    auto ep = IntParam(p, "ep", 0, rules::kMaxEpisode);
    auto lang = RecordedLang(p);
    if (!IsStoryKind(story) || !ch || !ep || !lang) return Reply::Fail();
    // The episode must exist in the content before the store is asked to charge for it.
    if (ctx.content.FindEpisode(story, *ch, *ep) == nullptr) return Reply::Fail();
    return ctx.store.OpenEpisode(uid, story, *ch, *ep, *lang, kEpisodePrice) == WriteResult::Ok
               ? Reply::Plain("ok")
               : Reply::Fail();
  }
  if (mode == "check_app_installed") {
    json data = json::array();
    for (const auto& item : ctx.store.RewardedItems(uid)) data.push_back({{"item", item}});
    return Reply::Json({{"data", data}});
  }
  if (mode == "free_app_install") {
    const FreeApp* app = ctx.content.FindFreeApp(p.Get("item"));
    if (app == nullptr) return Reply::Fail();
    // Both the reward and the key it is claimed under come from the content's entry; the request
    // merely names the item.
    if (ctx.store.ClaimReward(uid, app->pkg, app->reward) != WriteResult::Ok) return Reply::Fail();
    ctx.metrics.CountCoinsGranted("free app", app->reward);
    return Reply::Plain("ok");
  }
  return Reply::Fail();
}

}  // namespace server
