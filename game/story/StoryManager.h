#pragma once
// The story screen's controller: the story launch parameters that say which episode the "Story"
// scene plays, the screen's start, what follows the end of the script (the preview of the next
// episode and its opening for coins), the screen's two general popups and the save panel.
#include <array>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "game/common/StorySession.h"
#include "game/common/UiText.h"
#include "game/story/SlotRowStates.h"

namespace engine {
class Button;
class Object;
class Text;
struct Sprite;
}  // namespace engine

namespace game {

struct PurchaseResult;

struct EpisodePreview;

class StoryManager : public engine::Behaviour {
 public:
  static inline engine::Ref<StoryManager> ins;  // the first live instance

  // Read views of the story session's launch (Session().launch()).
  static std::string_view story();  // "prologue", "main" or "side"
  static const std::string& ch();   // route as decimal text, "0" in the prologue
  static const std::string& ep();
  static const std::string& title();
  static const std::string& assetUrl();  // the episode's resource folder ("prologue", "m-2-5", ...)
  static bool isEnd();                   // the episode opens at its end
  static const std::string& Choice_Ch_Prologue();

  static void ResetStatics();

  // The resource folder of an episode: "prologue", "m-" + route + "-" + episode for a main
  // episode, "s-" + route + "-" + number for a side story.
  static std::string EpisodeFolder(const std::string& story, const std::string& ch,
                                   const std::string& ep);
  // Points the session's launch at an episode's first line with an empty stage (the lobby's
  // episode list, the next episode). The caller loads "Story".
  static void SetLaunch(const std::string& story, const std::string& ch, const std::string& ep,
                        StoryOpening opening = StoryOpening::FirstLine);

  // Route names as the save records carry them: the Korean one by route (the prologue's for
  // any other route), its English form, and the names the automatic slot carries.
  static std::string ChName(const std::string& route);
  static std::string ChNameEnglish(const std::string& koreanName);
  static std::string AutoSlotName(const std::string& route, bool home);
  // The route's name in the language in force, for the screen and the transcript.
  static std::string ChNameShown(const std::string& route);

  // --- widgets (scene references) ---
  // The stage and the text layer; the preview screen between episodes.
  engine::Ref<engine::Object> BackCanvas, FrontCanvas, NextStoryCanvas;
  engine::Ref<engine::Text> EpBefore, EpNext, PreviewText, NextButtonText;
  engine::Ref<engine::Button> NextBtn;
  engine::Ref<engine::Object> NextStoryPuppet;
  // One preview copy per character, filled by the puppet placer.
  std::array<engine::Ref<engine::Object>, 5> Puppet_Preview;
  // The two-button popup (Popup2) and the popup after a save (Popup).
  engine::Ref<engine::Object> PopupCanvas, Popup2, Popup;
  engine::Ref<engine::Text> popup2Title, popup2Content, popup2OkText, popup2CancelText;
  engine::Ref<engine::Object> autoGuide, adminButton;
  // The save panel: twenty manual entries (children "name", "time", "script", "SlotBuyBtn"),
  // the automatic entry (children "name", "time") and the save popup.
  std::array<engine::Ref<engine::Object>, 20> slotObj;
  engine::Ref<engine::Object> auto_save_slot;
  std::shared_ptr<engine::Sprite> slotOn, slotLock;
  engine::Ref<engine::Object> SavePopup;
  engine::Ref<engine::Text> SaveName, SaveScript;

  // The script is over. A side story returns to the wardrobe (the scene "MyVell"); the
  // prologue leads to the preview of episode 1 of the route chosen in it
  // (Choice_Ch_Prologue); a main episode to the preview of the next episode of its route.
  void endEpisode();
  // The script could not be had (failed, refused or not a script): a popup that retries or
  // leads back to the main screen.
  void ScriptFailed();

  // The preview's next button: starts the next episode when it is open, else opens it for
  // kEpisodePrice coins. A press after a spend whose opening failed retries only the opening.
  void ClickNextBtn();
  // Starts the episode that follows (the launch parameters, the stage, the scene again).
  void GoNextStory();

  // Popup2 and Popup.
  void ShowPopup2(const std::string& name);  // the question "save_out" or "out"
  void ClickedOk();
  void HidePopup();
  void CancelStory(const std::string& name);
  void OpenCoinPopup();
  void x();

  // The save panel.
  void CheckStateStory();  // fills it: slot list and slot count, replies in either order
  void ShowSavePanel();    // from the preview screen: back to the story layers, panel open
  void ShowSavePopup(int index);
  void SaveStory();  // the save popup's OK
  // The saved popup's way back to the story: the popup and the save panel close, and a save
  // made from the preview returns to the preview.
  void ContinueAfterSave();
  void CheckUserSlotCount();

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Task<> PreviewChain();
  void StartOpening();
  void OpeningEnded(const PurchaseResult& result);
  engine::Task<bool> WriteAutoSlot();
  engine::Task<> AutoSlotThenStart();
  engine::Task<> AutoGuide();
  engine::Task<> FillSlotList();
  engine::Task<> FillSlotCount();
  engine::Task<> Save(int index);
  void showPreview(const EpisodePreview& preview, int nextEp);
  void SetNextInteractable(bool on);
  void AskPopup2(const std::string& name, UiText title, UiText text, UiText ok, UiText cancel);
  void ShowSaveOk();
  void LabelEntries();
  std::string PaidKey() const;

  // --- the episode that follows (filled by endEpisode) ---
  std::string NextTempStory, NextTempCh, NextTempTitle;
  int NextTempEp = 0;
  bool haveNextStory = false;  // opened already: the next button starts it without coins
  std::string fname;           // "m" once the next story is a main episode
  std::string popup_name;      // what Popup2 is asking ("coin", "save_out", "out", ...)

  // --- the save being made ---
  int slotIndex = 0;
  std::string chName, curPlace, curScript;

  bool previewRunning_ = false;
  bool autoSlotOwed_ = false;  // the next episode is open but its automatic slot not written
  bool saving_ = false;
  bool savePanelFromPreview_ = false;
  SlotRowStates slotStates_;  // what this opening of the save panel knows of its entries
};

}  // namespace game
