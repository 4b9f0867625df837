#pragma once
// The widgets of the start-up screen, held for the boot controller and the downloaders.
#include <string>
#include <vector>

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

class InitManager;

class Init_UIManager : public engine::Behaviour {
 public:
  engine::Ref<InitManager> boot;        // the screen's boot, set by the scene builder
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
  // The documents the sign-up's boxes agree to, each read on a panel over the form.
  std::vector<engine::Ref<engine::Object>> termsPanels;

  void LoadingTextChange(const std::string& text);
  void PopUpTextChange(const std::string& title, const std::string& content);
  // Shows one of the screen's boxes (update, no internet, the form's message box) and writes
  // it to the transcript.
  void ShowBox(engine::Object* box);
  // The back key on the start-up screen: closes an open document or the sign-up's message
  // first, as their buttons would; otherwise it asks whether to quit.
  void Back();
  // True while the retry shows: the boot has stopped short of the end and waits for nothing.
  bool Stalled() const { return stalledFrames_ >= kStallFrames; }

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  // A boot at work may stand still for a frame between two steps; two in a row is a stop.
  static constexpr int kStallFrames = 2;
  bool started_ = false;  // the boot has written its first loading line
  int stalledFrames_ = 0;
  bool retryShown_ = false;
};

}  // namespace game
