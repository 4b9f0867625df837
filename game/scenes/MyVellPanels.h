#pragma once
// The wardrobe's panels, each laid out under the interface root, its widgets written into the
// screen's widget set and its buttons bound to the controller: the row of characters, the
// stage's buttons (back, view, take-off-all, motions) with the side-story button, the item panel
// (tabs, grid of cards), and the popups with the view mode's hint. Called by the wardrobe
// scene's builder.
namespace engine {
class Object;
}

namespace game {

class SelectVell;
struct WardrobeWidgets;

void BuildWardrobeCharacters(engine::Object* ui, SelectVell& vell, WardrobeWidgets& w);
void BuildWardrobeTools(engine::Object* ui, SelectVell& vell, WardrobeWidgets& w);
void BuildWardrobeItemPanel(engine::Object* ui, SelectVell& vell, WardrobeWidgets& w);
void BuildWardrobePopups(engine::Object* ui, SelectVell& vell, WardrobeWidgets& w);

}  // namespace game
