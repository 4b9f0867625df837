#pragma once
// The settings panel ("KeepGoingObject/PopUp/Setting", reached from the main screen and the
// in-story menu): the player's name with the name change for 12 coins, the uid (copied to the
// clipboard), the app version, the music and effect volumes, the text speed, and the content
// language from the server's list. Volumes and speed are stored only by SaveSetting; a language
// is applied and stored as soon as it is chosen. The text speed in force is ScriptSpeed()
// (game/story/ScriptSpeed.h), which the story screen reads.
//
//   SettingManager::Show();   // opens the panel on the popup stack (the back key closes it)
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"

namespace engine {
class Button;
class Image;
class InputField;
class Object;
class Slider;
class Text;
}  // namespace engine

namespace game {

struct PurchaseResult;

class SettingManager : public engine::Behaviour {
 public:
  static inline engine::Ref<SettingManager> ins;  // the first live panel

  std::string s_speed;  // the speed chosen on the panel, not yet saved; "" unset
  engine::Ref<engine::InputField> Username;  // its placeholder shows the current name
  engine::Ref<engine::Text> uid, version;
  engine::Ref<engine::Object> username_popup;
  engine::Ref<engine::Button> changeNameBtn, usernameOkBtn;
  engine::Ref<engine::Slider> backvolslider, effectvolslider;
  engine::Ref<engine::Image> fastBtnImg, normalBtnImg, slowBtnImg;
  engine::Ref<engine::Object> langPanel;
  engine::Ref<engine::Object> langObj;     // template of one language button
  engine::Ref<engine::Object> langGenPos;  // where the language buttons are made

  // Shows the registered panel (logged when there is none).
  static void Show();
  void Hide();

  void ChangeName();
  void UsernamePopupOk();
  void UsernamePopupCancel();
  void CopyText();
  void BgmSlider(float value);
  void EffectSlider(float value);
  void SetSpeed(const std::string& speed);
  void SaveSetting();
  void OpenLangPanel();
  void CloseLangPanel();
  void SelectLanguage(const std::string& code);

  static void ResetStatics();

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void NameChangeEnded(const PurchaseResult& result);
  engine::Task<> GetGlobalList();
  engine::Task<> ShowLanguagePicture(std::string url, engine::Ref<engine::Image> image,
                                     engine::Ref<engine::Text> label);
  void ShowSpeed(const std::string& speed);
  void SetNameButtons(bool usable);

  int listGeneration_ = 0;
};

}  // namespace game
