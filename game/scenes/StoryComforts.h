#pragma once
// The story screen's reading comforts: the skip toggle and the history button under the menu
// button, the history panel, and the controllers behind them and the keys (LineSkipper,
// HistoryPanel, StoryKeys on the managers' object).
#include <vector>

namespace engine {
class App;
class Button;
class Object;
class Toggle;
}  // namespace engine

namespace game {

class GetScript;
class HistoryPanel;

// The history panel on the text layer and its controller on the managers' object, closed.
HistoryPanel& BuildHistoryPanel(engine::Object* front, engine::Object* managers);

// Call before the answer buttons get the script's listeners: the history notes a chosen answer
// before the script moves on from the question.
void BuildStoryComforts(engine::App& app, engine::Object* front, engine::Object* managers,
                        GetScript& script, engine::Toggle& autoToggle,
                        const std::vector<engine::Button*>& answerButtons);

}  // namespace game
