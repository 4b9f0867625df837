#pragma once
// The "Story" scene: the stage (BackCanvas, "Puppet Canvas"), the text layer "frontCanvas" with
// the touch button, script box, place label, progress, auto toggle and the choice box, the
// preview screen and the resource loading view; the controllers on "StoryManager".
namespace engine {
class App;
}

namespace game {

struct Settings;
void BuildStoryScene(engine::App& app, const Settings& settings);

}  // namespace game
