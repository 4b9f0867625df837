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
#include "game/settings/SettingWidgets.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

struct PurchaseResult;

class SettingManager : public engine::Behaviour {
 public:
  // The panel's widgets, from its builder, before the panel first opens.
  void Bind(SettingWidgets widgets) { w_ = std::move(widgets); }
  // Shows the popup layer's panel (logged when there is none).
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

  SettingWidgets w_;
  std::string s_speed;  // the speed chosen on the panel, not yet saved; "" unset
  int listGeneration_ = 0;
};

}  // namespace game
