/*
 * Runs the load panel from opening it to restarting the story at a chosen save. Opening starts two
 * tasks that fill the slot rows and lock unowned ones, both sharing slotStates. Touching a slot
 * stores its index and asks for confirmation; a yes requests that slot's record, applies it and
 * loads the "Story" scene.
 */
#include "game/lobby/LoadGame.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "game/common/GameManager.h"
#include "game/common/UiText.h"
#include "game/lobby/TableSlot.h"
#include "game/story/GetScript.h"
#include "game/story/SaveSlots.h"

namespace game {

using engine::Cat;
using engine::Log;

namespace {

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (text) text->text = value;
}

// Interface words stay in the language in force while they are shown.
void SetText(const engine::Ref<engine::Text>& text, UiText words) {
  ShowText(text.get(), std::move(words));
}

}  // namespace

void LoadGame::GoScene(const std::string&) {
  if (ui_.Menulist) ui_.Menulist->SetActive(false);
  SetText(ui_.curLang, "Lang : " + GameManager::CurrentLang());
  if (!ui_.LoadUI) return;
  ui_.LoadUI->SetActive(true);  // first: the panel's tasks run only while it is shown
  app().transcript().Write("panel", "load");
  CheckStateStory();
}

void LoadGame::CheckStateStory() {
  StartTask(CheckStoryData());
  StartTask(CheckUserSlotCount());
}

// Not a coroutine itself: it hands back the task of FillSlotRows for CheckStateStory to start.
engine::Task<> LoadGame::CheckStoryData() {
  return FillSlotRows(app(), ui_.slotObj, ui_.auto_save_slot, slotStates);
}

engine::Task<> LoadGame::CheckUserSlotCount() {
  return LockUnownedSlots(app(), ui_.slotObj, ui_.auto_save_slot, ui_.slotLock, slotStates);
}

// Only a row known to be empty is turned away here. A row whose state has not come yet still gets
// the question, and GetStoryInfo deals with an empty record after the yes.
void LoadGame::Ask(int index) {
  // A slot the list showed empty says so at once.
  if (slotStates.Of(index) == SlotRowStates::Row::Empty) return ShowMessage(EmptySlotMessage());
  // Kept for the yes button, which passes no index; GetStoryInfo reads it from here.
  loadIndex = index;
  SetText(ui_.popup2TitleText, Ui("load.title"));
  SetText(ui_.popup2ContentText, LoadQuestion(index));
  SetText(ui_.popup2Yes, Ui("common.yes"));
  SetText(ui_.popup2No, Ui("common.no"));
  if (!ui_.popup2) return;
  ui_.popup2->SetActive(true);
  app().transcript().Write("popup", Cat(Tr("load.title"), " | ", OneLine(Tr(LoadQuestion(index)))));
}

void LoadGame::ShowLoadPopup(int index) {
  Ask(index);
}

void LoadGame::ShowLoadAutoSavePopup(int index) {
  Log::Info(Cat("auto save slot : ", index));
  Ask(index);
}

void LoadGame::ClickPopup2Yes() {
  LoadStory();
}

void LoadGame::LoadStory() {
  StartTask(GetStoryInfo());
}

engine::Task<> LoadGame::GetStoryInfo() {
  Log::Info(Cat("GetStoryInfo loadIndex : ", loadIndex));
  SlotRecordReply reply = co_await RequestSlotRecord(app(), loadIndex);
  if (reply.Failed()) co_return;  // logged; the question stays open
  Log::Info("InfoParse Start");
  if (reply.Empty()) {
    ShowMessage(EmptySlotMessage());  // the question stays open behind the message
    co_return;
  }
  // Has to come before the scene load, because the story scene opens from the launch and stage
  // this sets.
  ApplySavedGame(*reply.record);
  app().scenes().Load("Story");
}

// Uses the one-button popup, separate from popup2, so a message can appear while the question is
// still open.
void LoadGame::ShowMessage(const std::string& text) {
  SetText(ui_.popupTitleText, Ui("load.title"));
  SetText(ui_.popupContentText, text);
  if (ui_.popup) ui_.popup->SetActive(true);
  app().transcript().Write("popup", Tr("load.title") + " | " + text);
}

void LoadGame::ClickBack() {
  if (ui_.LoadUI) ui_.LoadUI->SetActive(false);
}

}  // namespace game
