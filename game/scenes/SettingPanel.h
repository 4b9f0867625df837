#pragma once
// The settings panel on the popup layer ("KeepGoingObject/PopUp/Setting") with SettingManager:
// name field and name change, uid and copy, version, two volume sliders, three speed buttons,
// the language panel ("langPanel", buttons made under "langGenPos"), save and close; and the
// name change's confirmation box ("username_popup").
namespace engine {
class Object;
}

namespace game {

void BuildSettingPanel(engine::Object* layer);

}  // namespace game
