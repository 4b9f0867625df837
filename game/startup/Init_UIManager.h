#pragma once
// The widgets of the start-up screen, held for the boot controller and the downloaders.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class InputField;
class Object;
class Slider;
class Text;
class Toggle;
}  // namespace engine

namespace game {

class Init_UIManager : public engine::Behaviour {
 public:
  engine::Ref<engine::Object> loading;  // state text and bar
  engine::Ref<engine::Text> loadingStateTxt;
  engine::Ref<engine::Slider> loadingBar;  // 0..100, 10 per puppet bundle
  engine::Ref<engine::Button> reLoadBtn;
  engine::Ref<engine::Object> introMovie;
  engine::Ref<engine::Object> socialLoginObj;  // the sign-in button group
  engine::Ref<engine::Object> signUpBox;
  engine::Ref<engine::InputField> getNameTxt;
  engine::Ref<engine::Toggle> serviceTgl, privacyTgl;
  engine::Ref<engine::Button> submitBtn;
  engine::Ref<engine::Object> popUp;  // the sign-up form's own message box
  engine::Ref<engine::Text> popupTitleTxt, popupContentTxt;
  engine::Ref<engine::Object> upDatePopUp;
  engine::Ref<engine::Object> networkPopUp;

  void LoadingTextChange(const std::string& text);
  void PopUpTextChange(const std::string& title, const std::string& content);
  // Shows one of the screen's boxes (update, no internet, the form's message box) and writes
  // it to the transcript.
  void ShowBox(engine::Object* box);
  // The back key on the start-up screen: closes the sign-up's message first, as its OK would;
  // otherwise it asks whether to quit.
  void Back();

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace game
