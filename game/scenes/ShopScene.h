#pragma once
// The scene "Shop": the shop's widgets (ShopPanel.h) over a background, with the menu bar and
// the popup layer.
namespace engine {
class App;
}

namespace game {

struct Settings;
void BuildShopScene(engine::App& app, const Settings& settings);

}  // namespace game
