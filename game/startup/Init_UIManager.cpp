#include "game/startup/Init_UIManager.h"

#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "game/common/Platform.h"
#include "game/common/PopupManager.h"
#include "game/common/SceneKit.h"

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
  if (loadingBar) loadingBar->object().SetActive(true);
  if (PopupManager* layer = PopupManager::ins.get())
    layer->SetScreenBack(*this, [this] { Back(); });
}

void Init_UIManager::Back() {
  if (engine::ActiveSelf(popUp)) {
    popUp->SetActive(false);
    return;
  }
  if (PopupManager* layer = PopupManager::ins.get()) layer->ShowPopUP(layer->gameEndPopup.get());
}

void Init_UIManager::LoadingTextChange(const std::string& text) {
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
