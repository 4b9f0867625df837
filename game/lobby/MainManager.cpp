/*
 * Runs the main screen from its opening to the jump into the story. Awake tests the network:
 * online it fetches the notice, offline it stops game time and shows the network popup, and Start
 * then leaves the news and promotion checks to RetryNetwork. Quitting and loading share one
 * two-button popup, and popup2_param, set before it is shown, decides what its yes does. A load
 * goes from AskToLoad, which notes loadIndex, through ClickPopup2Yes to GetStoryInfo, which
 * fetches the record and opens the Story scene.
 */
#include "game/lobby/MainManager.h"

#include <charconv>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"
#include "game/common/GameManager.h"
#include "game/common/MainMenu.h"
#include "game/common/Platform.h"
#include "game/common/PopupManager.h"
#include "game/common/ServerRequest.h"
#include "game/common/ServerTool.h"
#include "game/common/SoundManager.h"
#include "game/common/UiText.h"
#include "game/lobby/LocalCalendar.h"
#include "game/lobby/TableSlot.h"
#include "game/story/GetScript.h"
#include "game/story/SaveSlots.h"
#include "game/story/StartNewGame.h"
#include "game/story/StoryManager.h"

namespace game {

using engine::Cat;
using engine::Log;

namespace {

// Null while no GameManager is registered or it holds no menu, so callers test the result before
// use.
MainMenu* Menu() {
  return GameManager::ins ? GameManager::ins->mainMenu.get() : nullptr;
}

// Reads the digits at the start of the stored text: "12" gives 12. A missing, non-numeric or
// overflowing value leaves 0, which CheckNewsTime rejects as a date part.
int PrefInt(engine::Prefs& prefs, const std::string& key) {
  std::string text = prefs.GetString(key);
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (text) text->text = value;
}

// Interface words stay in the language in force while they are shown.
void SetText(const engine::Ref<engine::Text>& text, UiText words) {
  ShowText(text.get(), std::move(words));
}

}  // namespace

void MainManager::Awake() {
  if (IsInternetReachable(app())) {
    StartTask(GetNotice_Android());
    return;
  }
  // Everything timed in game time waits until the network is back.
  stoppedTimeScale_ = app().clock().timeScale;
  // The running scale is saved first because RetryNetwork puts it back; the other way round 0
  // would be saved and the retry would fall back to 1.
  app().clock().timeScale = 0;
  ShowPanel(ui_.NetworkPopup.get(), "network");
}

void MainManager::Start() {
  Log::Info("Start");
  MainMenu* menu = Menu();
  if (menu && menu->storyViewObj)
    if (auto* story = menu->storyViewObj->GetComponent<engine::Button>())
      story->onClick.AddListener(this, [this] { ShowTableContents(); });
  if (menu) {
    menu->object().SetActive(true);
    menu->ChangeMenuColor("Main");  // also when the story's way home brought the player here
  }
  if (mainBgm) SoundManager::Ensure(app()).PlayBGM(mainBgm);
  // The popup layer gets this screen's Back as its back handler, so the layer has to be registered
  // before this runs.
  if (PopupManager* layer = PopupManager::ins.get())
    layer->SetScreenBack(*this, [this] { Back(); });
  for (engine::Object* panel : {ui_.LoadUI.get(), ui_.popup2.get(), ui_.popup.get()})
    if (panel) panel->SetActive(false);
  // The wardrobe's try-on choices never outlive a visit to it.
  engine::Prefs& prefs = app().prefs();
  // Fifteen keys go, from "clothesTest_1" to "faceTest_5".
  for (int n = 1; n <= 5; ++n)
    for (const char* key : {"clothesTest_", "hairTest_", "faceTest_"})
      prefs.DeleteKey(key + std::to_string(n));
  // The buttons are shown before the checks below, which hide them again when they open a box.
  OnOffSettingUI(true);
  prefs.Save();
  if (ui_.NetworkPopup && ui_.NetworkPopup->activeSelf()) return;  // the retry runs the checks
  // The news check comes first because it may show the menu buttons again (news hidden for today);
  // the promotion check after it hides them if its box opens.
  CheckNewsToggle();
  CheckQuenwickAppShow();
}

// A missing panel is neither shown nor written to the transcript, so the transcript names only
// panels that were really activated.
void MainManager::ShowPanel(engine::Object* panel, const std::string& word) {
  if (!panel) return;
  panel->SetActive(true);
  app().transcript().Write("panel", word);
}

void MainManager::OnOffSettingUI(bool state) {
  Log::Info(Cat("메인 메뉴 UI : ", state ? "True" : "False"));
  if (MainMenu* menu = Menu()) menu->OnOffBtns(state);
}

// Fills the shared popup with the quit words. CancelStory puts the load words back, and AskToLoad
// writes its own each time.
void MainManager::Escape() {
  SetText(ui_.popup2TitleText, Ui("quit.title"));
  SetText(ui_.popup2ContentText, Ui("quit.question"));
  SetText(ui_.popup2Yes, Ui("quit.yes"));
  SetText(ui_.popup2No, Ui("quit.no"));
  popup2_param = "quit";
  if (!ui_.popup2) return;
  ui_.popup2->SetActive(true);
  app().transcript().Write("popup", Cat(Tr("quit.title"), " | ", Tr("quit.question")));
}

// An empty popup2_param, as CancelStory leaves it, makes yes do nothing.
void MainManager::ClickPopup2Yes() {
  if (popup2_param == "load") LoadStory();
  if (popup2_param == "quit") QuitApp(app());
}

// The no of both questions. Clearing popup2_param first means a later yes cannot repeat the answer
// to a question already dismissed.
void MainManager::CancelStory() {
  popup2_param.clear();
  SetText(ui_.popup2TitleText, Ui("load.title"));
  SetText(ui_.popup2ContentText, Ui("load.question"));
  SetText(ui_.popup2Yes, Ui("common.yes"));
  SetText(ui_.popup2No, Ui("common.no"));
  if (ui_.popup2) ui_.popup2->SetActive(false);
  if (ui_.popup) ui_.popup->SetActive(false);
}

// Only "new" has an effect; other names are ignored.
void MainManager::GoScene(const std::string& name) {
  if (name == "new") StartNewGame(app());
}

void MainManager::Clickback() {
  if (ui_.LoadUI) ui_.LoadUI->SetActive(false);
}

void MainManager::GoFaq() {
  ClickBanner(ServerTool::settings().faqLink);
}

void MainManager::ClickBanner(const std::string& url) {
  if (!OpenLink(app(), url)) Log::Warning("link not opened (not an http or https address)");
}

// The presence of the key is what counts, not its value. It is saved before the box is shown, so
// the box opens by itself once for as long as the preferences are kept.
void MainManager::CheckQuenwickAppShow() {
  Log::Info("CheckQuenwickAppShow Start");
  if (app().prefs().HasKey("QuenwickAppShow")) return;
  Log::Info("최초 접속 자사앱 활성화");
  app().prefs().SetString("QuenwickAppShow", "YES");
  app().prefs().Save();
  OnOffSettingUI(false);
  ShowPanel(ui_.quenwickAppBox.get(), "promotion");
}

// The tests run from the topmost layer down and the first open one ends the call, so one key press
// closes one thing. The promotion box is tested before the news because it lies over it: with both
// open, the first press closes the box and the second the news.
void MainManager::Back() {
  using engine::ActiveSelf;
  if (ActiveSelf(ui_.popup)) return HideMessage();
  if (ActiveSelf(ui_.popup2)) return CancelStory();
  if (ActiveSelf(ui_.quenwickAppBox)) return TempCloseQuenwick();
  if (ActiveSelf(ui_.NewsBox)) return CloseNewPopup();
  if (ActiveSelf(ui_.LoadUI)) return Clickback();
  if (ActiveSelf(ui_.tableContents)) return CloseTableContents();
  if (PopupManager* layer = PopupManager::ins.get()) layer->ShowPopUP(layer->gameEndPopup.get());
}

bool MainManager::PromotionShown() const {
  return ui_.quenwickAppBox && ui_.quenwickAppBox->activeSelf();
}

void MainManager::TempCloseQuenwick() {
  Log::Info("자사앱 끔");
  if (ui_.quenwickAppBox) ui_.quenwickAppBox->SetActive(false);
  // The news popup shows the buttons again when it closes; without it nothing else would.
  if (!(ui_.NewsBox && ui_.NewsBox->ActiveInHierarchy())) OnOffSettingUI(true);
}

// On a first run "dayoff" is missing, is written as "off", and the news opens. Only a stored "on"
// leads to the date comparison in CheckNewsTime.
void MainManager::CheckNewsToggle() {
  Log::Info("CheckNewsToggle Start");
  engine::Prefs& prefs = app().prefs();
  if (!prefs.HasKey("dayoff")) prefs.SetString("dayoff", "off");
  if (prefs.GetString("dayoff") == "on") {
    Log::Info("하루 안보기 활성화 되어있음 24시간 지났는지 확인");
    CheckNewsTime();
    return;
  }
  Log::Info("하루 안보기 비활성화 되어있음 공지팝업 활성화");
  OnOffSettingUI(false);
  ShowPanel(ui_.NewsBox.get(), "news");
  if (ui_.DayOffToggle) ui_.DayOffToggle->SetIsOn(false);
  prefs.Save();
}

// Decides by calendar date, since only year, month and day are compared. News put off late on 3
// March shows again just after midnight on 4 March, when the span is 1; later on 3 March itself
// the span is 0 and it stays hidden.
void MainManager::CheckNewsTime() {
  Log::Info("CheckNewsTime Start");
  engine::Prefs& prefs = app().prefs();
  LocalDateTime today = LocalNow(app());
  int y = PrefInt(prefs, "dayoffY"), m = PrefInt(prefs, "dayoffM"), d = PrefInt(prefs, "dayoffD");
  // A stored date that is no date counts as long ago: the news shows.
  bool valid = y > 0 && m >= 1 && m <= 12 && d >= 1 && d <= 31;
  long span = valid ? DaysBetween(y, m, d, today.year, today.month, today.day) : 1;
  if (span >= 1) {
    Log::Info("하루가 지남 토글 비활성화후 공지 팝업 활성화");
    // Turning the choice off here means the next opening shows the news without a date check,
    // unless the player ticks the toggle again.
    prefs.SetString("dayoff", "off");
    ShowPanel(ui_.NewsBox.get(), "news");
    if (ui_.DayOffToggle) ui_.DayOffToggle->SetIsOn(false);
    OnOffSettingUI(false);
  } else {
    Log::Info("하루가 안지남 토글 활성화후 공지 팝업 비활성화");
    prefs.SetString("dayoff", "on");
    if (ui_.NewsBox) ui_.NewsBox->SetActive(false);
    if (ui_.DayOffToggle) ui_.DayOffToggle->SetIsOn(true);
    OnOffSettingUI(true);
  }
  prefs.Save();
}

// Opens the news whatever the stored date says; the toggle only mirrors the saved choice, and
// nothing is saved until CloseNewPopup.
void MainManager::ShowNewsPopup() {
  if (ui_.DayOffToggle) ui_.DayOffToggle->SetIsOn(app().prefs().GetString("dayoff") == "on");
  ShowPanel(ui_.NewsBox.get(), "news");
  OnOffSettingUI(false);
}

// Saves the toggle's state as the player leaves it. When it is on, today's date goes in as three
// decimal texts, which PrefInt reads back in CheckNewsTime. A missing toggle counts as off.
void MainManager::CloseNewPopup() {
  bool on = ui_.DayOffToggle && ui_.DayOffToggle->isOn();
  Log::Info(Cat("dayoff toggle : ", on ? "True" : "False"));
  engine::Prefs& prefs = app().prefs();
  if (on) {
    LocalDateTime now = LocalNow(app());
    prefs.SetString("dayoff", "on");
    prefs.SetString("dayoffY", std::to_string(now.year));
    prefs.SetString("dayoffM", std::to_string(now.month));
    prefs.SetString("dayoffD", std::to_string(now.day));
  } else {
    prefs.SetString("dayoff", "off");
  }
  prefs.Save();
  if (ui_.NewsBox) ui_.NewsBox->SetActive(false);
  OnOffSettingUI(true);
}

void MainManager::ShowNoticePopup() {
  // The notice text the opening fetched goes under the title, so the popup says something.
  ShowMessage(Tr("news.notice"), noticeText);
}

// The texts are set even when the popup object is missing; only showing it and the transcript
// entry depend on it.
void MainManager::ShowMessage(const std::string& title, const std::string& content) {
  SetText(ui_.popupTitleText, title);
  SetText(ui_.popupContentText, content);
  if (!ui_.popup) return;
  ui_.popup->SetActive(true);
  app().transcript().Write("popup", title + " | " + content);
}

void MainManager::HideMessage() {
  if (ui_.popup) ui_.popup->SetActive(false);
}

// Fetches the notice in the background and changes noticeText only at the very end. A failed
// reply, or one without "content", leaves the earlier text, so ShowNoticePopup may show an empty
// or older notice.
engine::Task<> MainManager::GetNotice_Android() {
  engine::FormFields query = {{"mode", "getNotice"}};  // built first: a GCC 12 coroutine bug
  Reply reply = co_await ApiGet(app(), "get_script_test.php", std::move(query));
  if (reply.Failed()) {
    Log::Warning(Cat("notice: ", reply.error));
    co_return;
  }
  auto record = FirstRecord(reply);
  auto content = record ? Member(*record, "content") : std::nullopt;
  if (!content) {
    Log::Warning("notice: not a notice reply");
    co_return;
  }
  noticeText = *content;
}

// Does what Start skipped while the network popup was up, in the same order. Still offline, it
// changes nothing, so the player can press again.
void MainManager::RetryNetwork() {
  if (!IsInternetReachable(app())) {
    Log::Info("still no network");
    return;
  }
  // A saved scale of 0 would leave game time stopped for good, so 1 replaces it.
  app().clock().timeScale = stoppedTimeScale_ > 0 ? stoppedTimeScale_ : 1;
  if (ui_.NetworkPopup) ui_.NetworkPopup->SetActive(false);
  StartTask(GetNotice_Android());
  CheckNewsToggle();
  CheckQuenwickAppShow();
}

void MainManager::ShowTableContents() {
  ShowPanel(ui_.tableContents.get(), "selection");
  OnOffSettingUI(false);
}

void MainManager::CloseTableContents() {
  if (ui_.tableContents) ui_.tableContents->SetActive(false);
  OnOffSettingUI(true);
}

void MainManager::ShowLoadUI() {
  ShowPanel(ui_.LoadUI.get(), "load");
  CheckStateStory();
}

// The two tasks run side by side and neither waits for the other. Both are handed the same
// slotStates, which AskToLoad reads later.
void MainManager::CheckStateStory() {
  StartTask(CheckStoryData());
  StartTask(CheckUserSlotCount());
}

engine::Task<> MainManager::CheckStoryData() {
  return FillSlotRows(app(), ui_.slotObj, ui_.auto_save_slot, slotStates);
}

engine::Task<> MainManager::CheckUserSlotCount() {
  return LockUnownedSlots(app(), ui_.slotObj, ui_.auto_save_slot, ui_.slotLock, slotStates);
}

// Both load popups end here; index is the manual row, or -1 for the automatic one. Only a row
// known to be empty is refused at once. A row whose state is not known yet still gets the
// question, and GetStoryInfo finds out from the server.
void MainManager::AskToLoad(int index) {
  // A slot the list showed empty says so at once.
  if (slotStates.Of(index) == SlotRowStates::Row::Empty) {
    ShowMessage(Tr("load.title"), EmptySlotMessage());
    return;
  }
  loadIndex = index;
  popup2_param = "load";
  SetText(ui_.popup2TitleText, Ui("load.title"));
  SetText(ui_.popup2ContentText, LoadQuestion(index));
  SetText(ui_.popup2Yes, Ui("common.yes"));
  SetText(ui_.popup2No, Ui("common.no"));
  if (!ui_.popup2) return;
  ui_.popup2->SetActive(true);
  app().transcript().Write("popup", Cat(Tr("load.title"), " | ", OneLine(Tr(LoadQuestion(index)))));
}

void MainManager::ShowLoadPopup(int index) {
  AskToLoad(index);
}

void MainManager::ShowLoadAutoSavePopup(int index) {
  AskToLoad(index);
}

void MainManager::LoadStory() {
  StartTask(GetStoryInfo());
}

// Loads the slot that loadIndex names when the task starts. An empty slot swaps the question for a
// message.
engine::Task<> MainManager::GetStoryInfo() {
  SlotRecordReply reply = co_await RequestSlotRecord(app(), loadIndex);
  if (reply.Failed()) co_return;  // logged; the question stays open
  if (reply.Empty()) {
    if (ui_.popup2) ui_.popup2->SetActive(false);
    ShowMessage(Tr("load.title"), EmptySlotMessage());
    co_return;
  }
  // The story screen rebuilds the stage once the episode's resources are in.
  ApplySavedGame(*reply.record);
  app().scenes().Load("Story");
}

}  // namespace game
