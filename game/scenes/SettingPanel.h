#pragma once
// The settings panel on the popup layer ("KeepGoingObject/PopUp/Setting") with SettingManager:
// name field and name change, uid and copy, version, two volume sliders, three speed buttons,
// the language panel ("langPanel", buttons made under "langGenPos"), save and close; and the
// name change's confirmation box ("username_popup").
namespace engine {
class Object;
}

namespace game {

class SettingManager;

void BuildSettingPanel(engine::Object* layer);
// The same widgets in a given full-screen panel (the in-story menu's "SettingUI"); its own
// "title", "langPanel" and "BackBtn", when it has them, are used instead of new ones.
SettingManager& FillSettingPanel(engine::Object* panel);

}  // namespace game
