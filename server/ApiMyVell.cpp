// get_myvell.php: the wardrobe catalogues, what a player owns, and purchases.
#include "server/Api.h"
#include "server/Validate.h"

#include "rules/ItemKind.h"

namespace server {

using nlohmann::json;

namespace {

json CatalogueJson(const std::vector<WardrobeItem>* items) {
  json data = json::array();
  if (items == nullptr) return data;
  for (const auto& item : *items) {
    json entry = {{"item", item.item},
                  {"price", std::to_string(item.price)},
                  {"isStory", item.isStory ? "true" : "false"}};
    // The request names no language, so every language's name goes along; a client that
    // does not know the member passes it by.
    if (!item.name.byLang.empty()) entry["name"] = item.name.byLang;
    data.push_back(std::move(entry));
  }
  return data;
}

// The catalogue entry of an item, or null.
const WardrobeItem* Find(const std::vector<WardrobeItem>* items, const std::string& id) {
  if (items == nullptr) return nullptr;
  for (const auto& item : *items) {
    if (item.item == id) return &item;
  }
  return nullptr;
}

}  // namespace

Reply HandleMyVell(const Context& ctx, const Params& p) {
  std::string mode = p.Get("mode");
  std::string category = p.Get("category");
  auto ch = IntParam(p, "ch", 0, rules::kRoutes);
  auto kind = rules::ItemKindNamed(category);
  if (!ch || !kind) return Reply::Fail();
  // Backgrounds are one list for every character; the client sometimes asks with its
  // character's number.
  int owner = rules::ItemOwner(*kind, *ch);

  if (mode == "get_info" || mode == "get_info_test") {
    if (!ServiceOk(p)) return Reply::Fail();
    bool test = mode == "get_info_test";
    return Reply::Json({{"data", CatalogueJson(ctx.content.Items(test, owner, category))}});
  }
  if (auto refused = RefusePlayer(ctx, p)) return *refused;
  std::string uid = p.Get("uid");
  if (mode == "get_myvell") {
    json data = json::array();
    for (const auto& item : ctx.store.OwnedItems(uid, owner, category)) data.push_back(item);
    return Reply::Json({{"data", data}});
  }
  if (mode == "set_myvell") {
    std::string item = p.Get("item");
    auto price = ParseInt(p.Get("price"), 0, 1000000);
    if (!price) return Reply::Fail();
    const WardrobeItem* listed = Find(ctx.content.Items(false, owner, category), item);
    if (!listed && ctx.store.InList(UidList::Testers, uid)) {
      listed = Find(ctx.content.Items(true, owner, category), item);
    }
    // The price is the catalogue's: a purchase at another price is not this item's.
    if (!listed || listed->price != *price) return Reply::Fail();
    return ctx.store.BuyItem(uid, owner, category, item, *price) == WriteResult::Ok
               ? Reply::Plain("ok")
               : Reply::Fail();
  }
  return Reply::Fail();
}

}  // namespace server
