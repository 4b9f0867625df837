/*
 * Keeps the start-up screen's widgets in step with the boot and decides each frame whether the
 * loading bar or the retry button shows. The first LoadingTextChange arms the stall count; from
 * then on LateUpdate weighs the requests in flight, the boot's running tasks, the bar and the open
 * boxes, and counts the frames in which none of them explains the wait. Loading lines, shown boxes
 * and the appearance of the retry go to the transcript.
 */
#include "game/startup/Init_UIManager.h"

#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "engine/core/Transcript.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "game/common/Platform.h"
#include "game/common/PopupManager.h"
#include "game/common/SceneKit.h"
#include "game/startup/InitManager.h"

namespace game {

void Init_UIManager::Awake() {
  if (!IsInternetReachable(app())) {
    if (loading) loading->SetActive(false);
    if (introMovie) introMovie->SetActive(false);
    ShowBox(networkPopUp.get());
  }
}

void Init_UIManager::Start() {
  if (loadingBar) {
    loadingBar->minValue = 0;
    loadingBar->maxValue = 100;
  }
  if (introMovie) introMovie->SetActive(true);
  if (signUpBox) signUpBox->SetActive(false);
  // The bar and the retry wait for the boot (LateUpdate).
  if (loadingBar) loadingBar->object().SetActive(false);
  if (reLoadBtn) reLoadBtn->object().SetActive(false);
  if (PopupManager* layer = PopupManager::ins.get())
    layer->SetScreenBack(*this, [this] { Back(); });
}

void Init_UIManager::LateUpdate() {
  // Something loads while a boot step or a download is under way, or the bar is full and the
  // intro is being waited for; the player is asked something while a box of the screen is open.
  const bool busy = app().http().InFlight() > 0 || (boot && boot->RunningTaskCount() > 0);
  const bool full = loadingBar && loadingBar->value() >= loadingBar->maxValue;
  const bool asking = engine::ActiveSelf(signUpBox) || engine::ActiveSelf(upDatePopUp) ||
                      engine::ActiveSelf(networkPopUp);
  // Any frame with a reason to wait sets the count back to 0, so only consecutive idle frames add
  // up: the first gives 1 and no retry, the second gives 2 and reaches kStallFrames. Until
  // started_ is set the count stays 0 and the retry stays hidden.
  stalledFrames_ = started_ && !busy && !full && !asking ? stalledFrames_ + 1 : 0;
  const bool retry = Stalled();
  if (reLoadBtn) reLoadBtn->object().SetActive(retry);
  if (loadingBar) loadingBar->object().SetActive(started_ && !retry && !asking);
  // Written only on the change from hidden to shown, not on each frame the retry stays up.
  if (retry && !retryShown_) app().transcript().Write("retry", "shown");
  retryShown_ = retry;
}

void Init_UIManager::Back() {
  // One press closes one thing: the first open panel in list order, and the message box only when
  // no panel is open.
  for (auto& panel : termsPanels) {
    if (!engine::ActiveSelf(panel)) continue;
    panel->SetActive(false);
    return;
  }
  if (engine::ActiveSelf(popUp)) {
    popUp->SetActive(false);
    return;
  }
  if (PopupManager* layer = PopupManager::ins.get()) layer->ShowPopUP(layer->gameEndPopup.get());
}

void Init_UIManager::LoadingTextChange(const std::string& text) {
  started_ = true;
  if (loadingStateTxt) loadingStateTxt->text = text;
  app().transcript().Write("loading", text);
}

void Init_UIManager::PopUpTextChange(const std::string& title, const std::string& content) {
  if (popupTitleTxt) popupTitleTxt->text = title;
  if (popupContentTxt) popupContentTxt->text = content;
}

void Init_UIManager::ShowBox(engine::Object* box) {
  if (!box) return;
  box->SetActive(true);
  app().transcript().Write(
      "popup", kit::TextOfChild(*box, "title") + " | " + kit::TextOfChild(*box, "content"));
}

}  // namespace game
