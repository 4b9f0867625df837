#pragma once
// The load panel's widgets, shared by the main screen's panel and the in-story one: a
// scrolling list of the automatic row ("auto") and twenty manual rows ("slot0".."slot19"),
// each a TableSlot with "name", "time" and "script" texts, and a back button "Back".
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/media/Geometry.h"

namespace engine {
class Button;
class Object;
struct Sprite;
}  // namespace engine

namespace game {

class TableSlot;

struct LoadPanelWidgets {
  engine::Object* panel = nullptr;  // hidden
  std::vector<engine::Ref<TableSlot>> rows;
  TableSlot* autoRow = nullptr;
  engine::Button* back = nullptr;
  std::shared_ptr<engine::Sprite> slotLock;  // the picture of a row the player does not own
};

LoadPanelWidgets BuildLoadPanel(engine::Object* parent, std::string name);
// A padlock "lockMark" on a slot row, hidden: shown while the player does not own the slot.
engine::Object* AddLockMark(engine::Object* row, engine::Vec2 anchor, engine::Vec2 at);

class LoadGame;
// The story screen's load panel "LoadUI" under the layer, with its message popup
// "LoadUI/popup" and question "LoadUI/popup2", opened by an entry "LoadGame"
// added at the end of the menu list.
LoadGame& BuildStoryLoadPanel(engine::Object* layer, engine::Object* menuList);

}  // namespace game
