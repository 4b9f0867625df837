#pragma once
// The settings panel's parts, each laid out in the panel, its widgets written into the panel's
// widget set and its buttons bound to the controller: the account rows (name and its change,
// uid and its copy, version), the sound and text speed rows, the name change's confirmation,
// and the language list. Called by the settings panel's builder, in this order.
namespace engine {
class Object;
}

namespace game {

class SettingManager;
struct SettingWidgets;

void BuildSettingAccountRows(engine::Object* frame, SettingManager& s, SettingWidgets& w);
void BuildSettingSoundAndSpeed(engine::Object* frame, SettingManager& s, SettingWidgets& w);
void BuildRenameConfirm(engine::Object* panel, SettingManager& s, SettingWidgets& w);
// In the panel's own "langPanel" when it brings one.
void BuildLanguageList(engine::Object* panel, SettingManager& s, SettingWidgets& w);

}  // namespace game
