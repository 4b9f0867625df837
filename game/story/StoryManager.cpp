// The story screen's start, the end of an episode, the preview and the opening of the next
// episode, and the screen's two general popups. The save panel is in StoryManagerSaving.cpp.
#include "game/story/StoryManager.h"

#include <algorithm>
#include <string>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"
#include "game/common/GameManager.h"
#include "game/common/MainMenu.h"
#include "game/common/PopupManager.h"
#include "game/common/SaveRecord.h"
#include "game/common/ServerTool.h"
#include "game/common/SoundManager.h"
#include "game/common/StorySession.h"
#include "game/common/UiText.h"
#include "game/shop/CoinRequests.h"
#include "game/shop/PurchaseRunner.h"
#include "game/story/EpisodeRequests.h"
#include "game/story/FadeAni.h"
#include "game/story/GetScript.h"
#include "game/story/Menu.h"
#include "game/story/SaveSlots.h"
#include "rules/StoryKind.h"

namespace game {

using engine::Cat;
using engine::Log;

namespace {

// Route names by route number; index 0 is any other route (the prologue). They are the save
// records' data, so they stay as the server has always stored them.
// not interface text: the save records' route names
constexpr const char* kKoreanNames[] = {"프롤로그", "지석", "하늘", "코윈", "토비아스", "태민"};
// Shares its index with kKoreanNames; ChNameEnglish finds a name there and reads the same position
// here, so the order must match.
constexpr const char* kEnglishNames[] = {"prologue", "JiSeok", "Haneul",
                                         "Corwin",   "Tobias", "TaeMin"};
// not interface text: the automatic slot's route names, as its records carry them
constexpr const char* kAutoKoreanNames[] = {"프롤로그", "지석",   "서하늘",
                                            "코윈방",   "리샤오", "한태민"};
constexpr const char* kAutoEnglishNames[] = {"prologue", "JiSeok", "Haneul",
                                             "Corwin",   "Tobias", "ATaeMin"};

// Any text that names no kind has always been read as a main episode.
rules::StoryKind KindNamed(const std::string& story) {
  return rules::StoryKindNamed(story).value_or(rules::StoryKind::Main);
}

int RouteIndex(const std::string& route) {
  auto n = ParseBoundedInt(route, 1, kRoutes);
  return n && route.size() == 1 ? *n : 0;
}

}  // namespace

void StoryManager::ResetStatics() {
  ins = nullptr;
}

std::string_view StoryManager::story() {
  return Session().storyName();
}
const std::string& StoryManager::ch() {
  return Session().launch().route;
}
const std::string& StoryManager::ep() {
  return Session().launch().episode;
}
const std::string& StoryManager::title() {
  return Session().launch().title;
}
const std::string& StoryManager::assetUrl() {
  return Session().launch().folder;
}
bool StoryManager::isEnd() {
  return Session().launch().opening == StoryOpening::End;
}
const std::string& StoryManager::Choice_Ch_Prologue() {
  return Session().prologueRoute();
}

std::string StoryManager::EpisodeFolder(const std::string& story, const std::string& ch,
                                        const std::string& ep) {
  return rules::EpisodeFolder(KindNamed(story), ch, ep);
}

void StoryManager::SetLaunch(const std::string& story, const std::string& ch, const std::string& ep,
                             StoryOpening opening) {
  Session().Launch(KindNamed(story), ch, ep, opening);
}

std::string StoryManager::ChName(const std::string& route) {
  return kKoreanNames[RouteIndex(route)];
}

std::string StoryManager::ChNameEnglish(const std::string& koreanName) {
  // Starts at 1, so the prologue's name and unknown names alike fall through to "prologue".
  for (int i = 1; i <= 5; ++i)
    if (koreanName == kKoreanNames[i]) return kEnglishNames[i];
  return kEnglishNames[0];
}

std::string StoryManager::ChNameShown(const std::string& route) {
  return GameManager::IsGlobal() ? ChNameEnglish(ChName(route)) : ChName(route);
}

std::string StoryManager::AutoSlotName(const std::string& route, bool home) {
  return (home ? kAutoKoreanNames : kAutoEnglishNames)[RouteIndex(route)];
}

// ---------------------------------------------------------------------------------------------
// The screen's start

void StoryManager::Awake() {
  if (!ins) ins = this;
  // A new game (always the prologue) shows where auto mode is.
  if (Session().launch().newGame) StartTask(AutoGuide());
  Show(adminButton, ServerTool::isAdmin);
}

void StoryManager::Start() {
  if (SoundManager* sound = SoundManager::ins.get()) sound->PlayerStop();
  if (GameManager* game = GameManager::ins.get(); game && game->mainMenu)
    game->mainMenu->object().SetActive(false);
  // Only the two story layers start visible; the preview and the popups wait for their own calls.
  Show(BackCanvas, true);
  Show(FrontCanvas, true);
  Show(NextStoryCanvas, false);
  Show(PopupCanvas, false);
  Show(SavePopup, false);
  Show(Popup2, false);
  Show(Popup, false);
}

// Shows the guide for two seconds, one second after pointerDown has been seen in a second, later
// frame.
engine::Task<> StoryManager::AutoGuide() {
  auto pressed = [this] { return app().input().pointerDown; };
  co_await engine::Until(pressed);
  // Without this frame the second wait could be met at once by the press that ended the first.
  co_await engine::NextFrame();
  co_await engine::Until(pressed);
  co_await engine::Seconds(1);
  Show(autoGuide, true);
  co_await engine::Seconds(2);
  Show(autoGuide, false);
}

// ---------------------------------------------------------------------------------------------
// The end of an episode and the preview

void StoryManager::endEpisode() {
  const StoryLaunch& launch = Session().launch();
  std::string nextRoute;
  if (launch.kind == rules::StoryKind::Prologue) {
    nextRoute = Session().prologueRoute();
    Log::Info("이것은 프롤로그에서 선택한 캐릭");
  } else if (launch.kind == rules::StoryKind::Side) {
    Log::Info("이것은 사이트스토리");
    app().scenes().Load("MyVell");
    return;
  } else {
    nextRoute = launch.route;
    Log::Info("이것은 메인에서 진행중인 캐릭");
  }
  const int episode = ParseBoundedInt(launch.episode, 0, kMaxEpisode).value_or(0);
  NextTempCh = nextRoute;
  NextTempStory = "main";
  NextTempEp = episode + 1;
  Log::Info(Cat("next episode: ", NextTempStory, " ", NextTempCh, " ", NextTempEp));
  // A touch while the chain runs must not start a second one.
  if (previewRunning_) return;
  StartTask(PreviewChain());
}

engine::Task<> StoryManager::PreviewChain() {
  previewRunning_ = true;
  const std::string next = std::to_string(NextTempEp);
  PreviewReply reply = co_await RequestPreview(app(), NextTempStory, NextTempCh, next);
  if (reply.refused) {
    previewRunning_ = false;
    // The server has no episode after this one: the route goes on in a later update.
    AskPopup2("route_end", Ui("story.next.title"), Ui("story.next.coming"), Ui("story.toMain"),
              Ui("common.close"));
    app().transcript().Write("ended", Cat(ChNameShown(ch()), " Ep.", ep()));
    co_return;
  }
  if (!reply.preview) {
    previewRunning_ = false;
    AskPopup2("preview_fail", Ui("story.next.title"), Ui("story.next.failed"), Ui("common.retry"),
              Ui("story.toMain"));
    co_return;
  }
  const EpisodePreview& preview = *reply.preview;
  auto opened = co_await RequestOpenedCheck(app(), NextTempStory, NextTempCh, next);
  previewRunning_ = false;
  if (!opened) {
    AskPopup2("preview_fail", Ui("story.next.title"), Ui("story.next.failed"), Ui("common.retry"),
              Ui("story.toMain"));
    co_return;
  }
  haveNextStory = *opened;
  ShowText(NextButtonText.get(), Ui(haveNextStory ? "story.open" : "story.openForCoins"));
  showPreview(preview, NextTempEp);
}

void StoryManager::showPreview(const EpisodePreview& preview, int nextEp) {
  if (EpBefore) EpBefore->text = Cat("Ep.", ep(), " ", title());
  if (EpNext) EpNext->text = Cat("Ep.", nextEp, " ", preview.title);
  if (PreviewText) PreviewText->text = preview.preview;
  NextTempTitle = preview.title;
  for (auto& puppet : Puppet_Preview) Show(puppet, false);
  if (int route = RouteIndex(NextTempCh); route > 0) Show(Puppet_Preview[route - 1], true);
  Show(BackCanvas, false);
  Show(FrontCanvas, false);
  Show(NextStoryCanvas, true);
  SetNextInteractable(true);
  // The background's fader, in the canvas just hidden.
  if (FadeAni* fade = BackCanvas ? BackCanvas->GetComponentInChildren<FadeAni>(true) : nullptr)
    fade->StartFadeOutAnim();
  app().transcript().Write("preview", Cat("Ep.", nextEp, " ", preview.title));
}

void StoryManager::SetNextInteractable(bool on) {
  if (NextBtn) NextBtn->interactable = on;
}

// Names the episode in paidNotOpened, for example "main/2/5". That set is static, so a payment is
// remembered after this screen is gone.
std::string StoryManager::PaidKey() const {
  return Cat(NextTempStory, "/", NextTempCh, "/", NextTempEp);
}

// ---------------------------------------------------------------------------------------------
// Opening the next episode

void StoryManager::ClickNextBtn() {
  if (NextBtn && !NextBtn->interactable) return;
  if (haveNextStory && autoSlotOwed_) {
    StartTask(AutoSlotThenStart());  // the episode is open; its automatic slot is still owed
    return;
  }
  if (haveNextStory) {
    GoNextStory();
    return;
  }
  StartOpening();
}

void StoryManager::StartOpening() {
  PurchaseOrder order;
  order.key = Cat("episode ", PaidKey());
  order.price = kEpisodePrice;
  order.record.path = "update_coin.php";
  order.record.fields = OpenEpisodeForm(NextTempStory, NextTempCh, std::to_string(NextTempEp));
  order.afterSpend = [] { Menu::Refresh(); };
  // The purchase runs on the popup layer: leaving the preview mid-purchase does not cut it,
  // and the coins are spent once whatever the player does meanwhile.
  if (PurchaseRunner::Start(std::move(order), this,
                            [this](const PurchaseResult& result) { OpeningEnded(result); }))
    SetNextInteractable(false);
}

void StoryManager::OpeningEnded(const PurchaseResult& result) {
  auto retryLater = [this](const char* why) {
    Log::Info(why);
    ShowText(NextButtonText.get(), Ui("story.openAgain"));
    PopupManager::Keep(Tr("story.open"), Tr("story.tryAgain"));
    SetNextInteractable(true);
  };
  switch (result.outcome) {
    case PurchaseOutcome::ShortOfCoins:
      AskPopup2("coin", Ui("coins.lack.title"), Ui("story.lackCoins"), Ui("common.ok"),
                Ui("common.cancel"));
      SetNextInteractable(true);
      return;
    case PurchaseOutcome::BalanceFailed:
      return retryLater("coin read failed");
    case PurchaseOutcome::SpendRefused:
      return retryLater("spend failed");
    case PurchaseOutcome::Recorded:
      break;
    default:
      // Told by the purchase message; the next press sends the opening alone.
      ShowText(NextButtonText.get(), Ui("story.openAgain"));
      SetNextInteractable(true);
      return;
  }
  Log::Info("story open ok");
  haveNextStory = true;  // a later press never pays again
  autoSlotOwed_ = true;
  ShowText(NextButtonText.get(), Ui("story.open"));
  StartTask(AutoSlotThenStart());
}

// The new episode starts once its automatic slot is written. When the save does not go
// through the player is told and chooses: try again, or go on without it.
engine::Task<> StoryManager::AutoSlotThenStart() {
  const bool saved = co_await WriteAutoSlot();
  SetNextInteractable(true);
  if (!saved) {
    AskPopup2("auto_save_fail", Ui("save.autoSlot"), Ui("save.autoFailed"), Ui("common.retry"),
              Ui("save.withoutAuto"));
    co_return;
  }
  autoSlotOwed_ = false;
  GoNextStory();
}

// The automatic slot at line 0 of the new episode; true when the server took it.
engine::Task<bool> StoryManager::WriteAutoSlot() {
  SetNextInteractable(false);
  std::optional<bool> inUse = co_await RequestSlotInUse(app(), kAutoSlot);
  if (!inUse) co_return false;
  const bool home = !GameManager::IsGlobal();
  SaveRecord record;
  record.slotIndex = kAutoSlot;
  record.story = NextTempStory;
  record.ch = NextTempCh;
  record.ep = std::to_string(NextTempEp);
  record.title = NextTempTitle;
  record.location = 0;
  record.chName = AutoSlotName(NextTempCh, home);
  record.curScript = "Click!";
  auto saved =
      co_await PostSave(app(), *inUse ? SaveKind::AutoUpdate : SaveKind::AutoInsert, record);
  co_return saved&&* saved;
}

void StoryManager::GoNextStory() {
  if (NextTempStory == "main") fname = "m";
  SetLaunch(NextTempStory, NextTempCh, std::to_string(NextTempEp));
  Session().Retitle(NextTempTitle);
  Log::Info(assetUrl());
  Log::Info(Cat("next ep is ", ep()));
  app().scenes().Load("Story");
}

// ---------------------------------------------------------------------------------------------
// Popups

void StoryManager::AskPopup2(const std::string& name, UiText title, UiText text, UiText ok,
                             UiText cancel) {
  popup_name = name;
  // Every question names both its buttons, so no label is left over from the last one.
  std::string oneLine = Cat(Tr(title), " | ", Tr(text));
  ShowText(popup2Title.get(), std::move(title));
  ShowText(popup2Content.get(), std::move(text));
  ShowText(popup2OkText.get(), std::move(ok));
  ShowText(popup2CancelText.get(), std::move(cancel));
  Show(PopupCanvas, true);
  Show(Popup, false);
  Show(Popup2, true);
  std::replace(oneLine.begin(), oneLine.end(), '\n', ' ');  // one transcript line each
  app().transcript().Write("popup", oneLine);
}

// Both questions carry their own answers: the popup before them may have left others.
void StoryManager::ShowPopup2(const std::string& name) {
  if (name == "save_out")
    AskPopup2("save_out", Ui("story.saveOut.title"), Ui("story.saveOut.question"), Ui("story.save"),
              Ui("story.dontSave"));
  else if (name == "out")
    AskPopup2("out", Ui("story.out.title"), Ui("story.out.question"), Ui("story.save"),
              Ui("story.dontSave"));
}

void StoryManager::ScriptFailed() {
  AskPopup2("script_fail", Ui("story.script.title"), Ui("story.script.failed"), Ui("common.retry"),
            Ui("story.toMain"));
}

void StoryManager::ClickedOk() {
  if (popup_name == "coin") {
    OpenCoinPopup();
  } else if (popup_name == "save_out") {
    ShowSavePanel();
  } else if (popup_name == "out") {
    x();
    if (Menu* menu = Menu::ins.get()) menu->ClickMenu("Save");
  } else if (popup_name == "route_end") {
    app().scenes().Load("Main");
  } else if (popup_name == "preview_fail") {
    x();
    endEpisode();
  } else if (popup_name == "script_fail") {
    app().scenes().Load("Story");  // a new story screen asks for the script again
  } else if (popup_name == "auto_save_fail") {
    x();
    SetNextInteractable(false);
    StartTask(AutoSlotThenStart());
  }
}

void StoryManager::HidePopup() {
  if (popup_name == "coin") {
    Show(PopupCanvas, false);
    Show(Popup2, false);
  } else if (popup_name == "save_out" || popup_name == "out" || popup_name == "preview_fail" ||
             popup_name == "script_fail") {
    app().scenes().Load("Main");
  } else if (popup_name == "save_ok") {
    Show(PopupCanvas, false);
    Show(Popup, false);
    app().scenes().Load("Main");
  } else if (popup_name == "route_end") {
    x();  // the menu stays for the way back
  } else if (popup_name == "auto_save_fail") {
    x();  // the player goes on without the automatic slot
    autoSlotOwed_ = false;
    GoNextStory();
  }
}

// Goes by its argument, not by popup_name; any name other than "coin" and "popup2" closes the save
// popup.
void StoryManager::CancelStory(const std::string& name) {
  if (name == "coin")
    Show(NextStoryPuppet, true);
  else if (name == "popup2")
    app().scenes().Load("Main");
  else
    Show(SavePopup, false);
}

void StoryManager::OpenCoinPopup() {
  Show(Popup2, false);
  if (PopupManager* popups = PopupManager::ins.get()) popups->ShowCoinShop();
  Show(PopupCanvas, false);
}

// Hides the popups but leaves popup_name as it was, so callers can still go on to act on the
// answer.
void StoryManager::x() {
  Show(PopupCanvas, false);
  Show(Popup2, false);
  Show(Popup, false);
}

}  // namespace game
