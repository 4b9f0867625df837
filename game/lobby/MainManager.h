#pragma once
// The main screen's controller: what happens when the lobby opens, the one- and two-button
// popups (quit, load), a new game, the one-time promotion box of the sister app, the FAQ
// link, the news popup with its "not today" toggle and the notice.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "game/story/SlotRowStates.h"

namespace engine {
struct AudioClip;
class Object;
class Text;
class Toggle;
struct Sprite;
}  // namespace engine

namespace game {

class TableSlot;

// The main screen's widgets, made by the scene builder.
struct MainWidgets {
  engine::Ref<engine::Object> LoadUI;
  engine::Ref<engine::Object> popup;
  engine::Ref<engine::Text> popupTitleText, popupContentText;
  engine::Ref<engine::Object> popup2;
  engine::Ref<engine::Text> popup2TitleText, popup2ContentText, popup2Yes, popup2No;
  engine::Ref<engine::Object> NetworkPopup;
  engine::Ref<engine::Object> tableContents;  // the character and episode selection panel
  engine::Ref<engine::Object> quenwickAppBox;
  engine::Ref<engine::Object> NewsBox;
  engine::Ref<engine::Toggle> DayOffToggle;  // on: do not show the news again today
  // The load panel: twenty manual rows, the automatic one, the lock picture.
  std::vector<engine::Ref<TableSlot>> slotObj;
  engine::Ref<TableSlot> auto_save_slot;
  std::shared_ptr<engine::Sprite> slotLock;
};

class MainManager : public engine::Behaviour {
 public:
  std::string popup2_param;  // "load", "quit" or "": what the two-button popup's yes does
  std::shared_ptr<engine::AudioClip> mainBgm;

  void Attach(MainWidgets widgets) { ui_ = std::move(widgets); }
  // The sister app's box is open (the news waits under it).
  bool PromotionShown() const;
  // Hides (false) or shows the menu's story and prologue buttons.
  void OnOffSettingUI(bool state);
  void Escape();
  // The back key on the main screen: closes the panel or popup on top, as its own close
  // button would; only on the bare screen does it ask whether to quit.
  void Back();
  void ClickPopup2Yes();
  void CancelStory();
  void GoScene(const std::string& name);
  void Clickback();
  void GoFaq();
  void CheckQuenwickAppShow();
  void TempCloseQuenwick();
  // Opens the link in the browser (http and https only).
  void ClickBanner(const std::string& url);

  // News and notice.
  void CheckNewsToggle();
  void CheckNewsTime();
  void ShowNewsPopup();
  void CloseNewPopup();
  void ShowNoticePopup();
  engine::Task<> GetNotice_Android();

  // The network popup's retry: when the device is online again, game time runs again and
  // what the opening skipped (the notice) is done.
  void RetryNetwork();

  // The selection panel: shown from the menu's story button, closed by its own button.
  void ShowTableContents();
  void CloseTableContents();

  // The load panel (opened by the main screen's load button, closed by Clickback).
  void ShowLoadUI();
  void CheckStateStory();
  engine::Task<> CheckStoryData();
  engine::Task<> CheckUserSlotCount();
  void ShowLoadPopup(int index);
  void ShowLoadAutoSavePopup(int index);
  void LoadStory();
  engine::Task<> GetStoryInfo();

  // A one-button popup of the main screen.
  void ShowMessage(const std::string& title, const std::string& content);
  void HideMessage();

 protected:
  void Awake() override;
  void Start() override;

 private:
  void ShowPanel(engine::Object* panel, const std::string& word);
  void AskToLoad(int index);

  MainWidgets ui_;
  std::string noticeText;        // the notice fetched when the screen opened
  int loadIndex = 0;             // the chosen slot, -1 for the automatic one
  SlotRowStates slotStates;      // what this opening of the load panel knows of its rows
  double stoppedTimeScale_ = 1;  // the game-time scale the network popup stopped
};

}  // namespace game
