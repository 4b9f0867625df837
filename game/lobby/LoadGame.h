#pragma once
// The story screen's load panel, opened from the menu list: the player's save slots with the
// ones not owned locked; a confirmed slot's record becomes the launch parameters and the stage
// state, and the story opens again at the saved line.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "game/story/SlotRowStates.h"

namespace engine {
class Object;
class Text;
struct Sprite;
}  // namespace engine

namespace game {

class TableSlot;

// The panel's widgets, made by the scene builder.
struct LoadGameWidgets {
  std::vector<engine::Ref<TableSlot>> slotObj;
  engine::Ref<TableSlot> auto_save_slot;
  std::shared_ptr<engine::Sprite> slotLock;
  engine::Ref<engine::Object> popup;
  engine::Ref<engine::Text> popupTitleText, popupContentText;
  engine::Ref<engine::Object> popup2;
  engine::Ref<engine::Text> popup2TitleText, popup2ContentText, popup2Yes, popup2No;
  engine::Ref<engine::Object> LoadUI, Menulist;
  engine::Ref<engine::Text> curLang;
};

class LoadGame : public engine::Behaviour {
 public:
  void Attach(LoadGameWidgets widgets) { ui_ = std::move(widgets); }
  // What the screen's back key closes first reads them.
  const LoadGameWidgets& Widgets() const { return ui_; }
  // Opens the panel from the menu list (the name is not used).
  void GoScene(const std::string& name);
  void CheckStateStory();
  engine::Task<> CheckStoryData();
  engine::Task<> CheckUserSlotCount();
  void ShowLoadPopup(int index);
  void ShowLoadAutoSavePopup(int index);
  void ClickPopup2Yes();
  void LoadStory();
  engine::Task<> GetStoryInfo();
  void ClickBack();  // the panel's back button

 private:
  void Ask(int index);
  void ShowMessage(const std::string& text);

  LoadGameWidgets ui_;
  int loadIndex = 0;
  SlotRowStates slotStates;  // what this opening of the panel knows of its rows
};

}  // namespace game
