#pragma once
// The start-up scene "Init": intro movie, sign-in button group, loading panel (state line,
// bar, reload), the sign-up form, the update box and the no-internet box, with the boot
// controller, the screen's widget holder and the sign-in attached.
namespace engine {
class App;
}

namespace game {

struct Settings;
void BuildInitScene(engine::App& app, const Settings& settings);

}  // namespace game
