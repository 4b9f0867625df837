#pragma once
// The shop's widgets with ShopManager, under a given object (the scene "Shop"'s root, or the
// popup layer's "Shop" panel): the tabs "ShopTab"/"CoinTab"/"FreeTab", the panels "shop" (the
// slot item "SlotItem"), "coin" and "free" (the list "FreeItemPos", whose first child stays, the
// entry template "FreeItemObj", the offerwall entry "freeCharge"), "DisablePanel", the free-coin
// popup "popup" and the item question "popup2", and "BackBtn".
// BuildOfferwall puts the run's offerwall glue ("Offerwall" with OfferwallScript and its
// "OfferwallHandler") under a surviving object.
namespace engine {
class Object;
}

namespace game {

void BuildShopPanel(engine::Object* parent);
void BuildOfferwall(engine::Object* survivor);

}  // namespace game
