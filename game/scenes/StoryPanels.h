#pragma once
// The story screen's menus and panels: the menu button with the coin label and the three menu
// lists, the save panel with its twenty entries, the automatic entry, the save and buy
// popups, the settings panel's place ("SettingUI", filled by the settings screen's builder),
// the preview screen's texts, next button and menu, the two-button popup and the saved popup,
// and the one back-key handler. Called by the story scene's builder once its layers exist.
namespace engine {
class App;
class Object;
}  // namespace engine

namespace game {

class GetScript;
class StoryManager;

void BuildStoryPanels(engine::App& app, StoryManager& story, GetScript& script,
                      engine::Object* front, engine::Object* preview,
                      engine::Object* previewPuppets);

}  // namespace game
