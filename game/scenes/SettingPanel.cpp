#include "game/scenes/SettingPanel.h"

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/common/SceneKit.h"
#include "game/common/SoundManager.h"
#include "game/scenes/ComfortSettings.h"
#include "game/settings/SettingManager.h"

namespace game {

using engine::Object;

namespace {

engine::Text& RowLabel(Object* frame, std::string name, kit::Caption text, float y) {
  return kit::Label(frame, std::move(name), std::move(text), kit::kCenter, {-220, y}, {160, 60}, 26,
                    engine::TextAnchor::MiddleLeft);
}

engine::Slider& VolumeSlider(Object* frame, std::string name, float y) {
  auto& slider = kit::Bar(frame, std::move(name), kit::kCenter, {60, y}, {380, 40});
  slider.interactable = true;
  slider.showHandle = true;
  slider.SetValueWithoutNotify(1);
  return slider;
}

}  // namespace

void BuildSettingPanel(Object* layer) {
  // The panel is its own raycast target over the whole screen, so nothing under it takes a
  // touch while it is open.
  Object* panel = kit::Fill(layer, "Setting", kit::kDim);
  panel->SetActive(false);
  FillSettingPanel(panel);
  // The panel starts hidden, so it registers here rather than when it first wakes.
  if (!SettingManager::ins) SettingManager::ins = panel->GetComponent<SettingManager>();
}

void FillSettingPanel(Object* panel) {
  SoundManager::Ensure(panel->app());  // the sliders move its players at once
  Object* frame = kit::Box(panel, "frame", kit::kCenter, {0, 0}, {660, 1100}, kit::kPanel);
  if (!panel->Find("title"))
    kit::Label(frame, "heading", Ui("settings.title"), kit::kCenter, {0, -490}, {600, 70}, 40);

  RowLabel(frame, "nameLabel", Ui("settings.name"), -400);
  auto& name = kit::Field(frame, "Username", "", kit::kCenter, {10, -400}, {300, 64});
  name.characterLimit = 20;
  auto& change = kit::PushButton(frame, "ChangeName", Ui("settings.change"), kit::kCenter,
                                 {240, -400}, {140, 64});
  kit::Label(frame, "namePrice", Ui("settings.namePrice"), kit::kCenter, {0, -340}, {600, 40}, 22);

  RowLabel(frame, "uidLabel", "UID", -270);
  auto& uid = kit::Label(frame, "uid", "", kit::kCenter, {10, -270}, {300, 60}, 18,
                         engine::TextAnchor::MiddleLeft);
  auto& copy =
      kit::PushButton(frame, "CopyText", Ui("settings.copy"), kit::kCenter, {240, -270}, {140, 64});
  RowLabel(frame, "versionLabel", Ui("settings.version"), -195);
  auto& version = kit::Label(frame, "version", "", kit::kCenter, {10, -195}, {300, 60}, 24,
                             engine::TextAnchor::MiddleLeft);

  RowLabel(frame, "bgmLabel", Ui("settings.music"), -110);
  auto& back = VolumeSlider(frame, "backvolslider", -110);
  RowLabel(frame, "effectLabel", Ui("settings.effects"), -30);
  auto& effect = VolumeSlider(frame, "effectvolslider", -30);

  kit::Label(frame, "speedLabel", Ui("settings.textSpeed"), kit::kCenter, {0, 60}, {600, 50}, 26);
  struct Speed {
    const char* name;
    const char* label;
    const char* value;
    float x;
  };
  static constexpr Speed kSpeeds[] = {{"slowBtn", "settings.speed.slow", "slow", -200},
                                      {"normalBtn", "settings.speed.normal", "normal", 0},
                                      {"fastBtn", "settings.speed.fast", "fast", 200}};
  engine::Button* speedButtons[3] = {};
  for (int i = 0; i < 3; ++i) {
    auto& b = kit::PushButton(frame, kSpeeds[i].name, Ui(kSpeeds[i].label), kit::kCenter,
                              {kSpeeds[i].x, 130}, {170, 70});
    // The button itself turns white or grey; its label stays readable on both.
    b.object().Find("Text")->GetComponent<engine::Text>()->color = kit::kInk;
    speedButtons[i] = &b;
  }
  auto& lang =
      kit::PushButton(frame, "LangBtn", Ui("settings.language"), kit::kCenter, {0, 240}, {300, 76});
  // A panel with a back button of its own (the in-story menu's) closes through it.
  const bool ownBack = panel->Find("BackBtn") != nullptr;
  auto& save = kit::PushButton(frame, "SaveBtn", Ui("settings.save"), kit::kCenter,
                               {ownBack ? 0.0f : -130, 420}, {220, 80});
  engine::Button* close = ownBack ? nullptr
                                  : &kit::PushButton(frame, "CloseBtn", Ui("common.close"),
                                                     kit::kCenter, {130, 420}, {220, 80});

  AddComfortSettings(frame, save);

  // The name change's confirmation.
  Object* confirm = kit::Fill(panel, "username_popup", kit::kDim);
  kit::Box(confirm, "frame", kit::kCenter, {0, 0}, {600, 420}, kit::kPanel);
  kit::Label(confirm, "title", Ui("settings.rename.title"), kit::kCenter, {0, -140}, {540, 60}, 34);
  kit::Label(confirm, "content", Ui("settings.rename.question"), kit::kCenter, {0, -30}, {540, 150},
             26);
  auto& confirmOk =
      kit::PushButton(confirm, "ok", Ui("settings.change"), kit::kCenter, {-130, 140}, {220, 80});
  auto& confirmNo =
      kit::PushButton(confirm, "cancel", Ui("common.cancel"), kit::kCenter, {130, 140}, {220, 80});
  confirm->SetActive(false);

  // The language list, in the panel's own "langPanel" when it brings one.
  Object* langPanel = panel->Find("langPanel");
  if (!langPanel) langPanel = kit::Fill(panel, "langPanel", kit::kDim);
  langPanel->SetAsLastSibling();
  kit::Box(langPanel, "frame", kit::kCenter, {0, 0}, {560, 700}, kit::kPanel);
  kit::Label(langPanel, "heading", Ui("settings.language"), kit::kCenter, {0, -290}, {500, 60}, 34);
  Object* genPos = langPanel->CreateChild("langGenPos");
  genPos->AddComponent<engine::RectTransform>().Place(kit::kCenter, {0, 0}, {320, 440});
  auto& list = genPos->AddComponent<engine::LayoutGroup>();
  list.spacing = 20;
  list.fitContent = false;
  auto& langTemplate = kit::PushButton(langPanel, "langObj", "", kit::kCenter, {0, 0}, {300, 90});
  langTemplate.object().GetComponent<engine::Image>()->color = engine::Color::White();
  langTemplate.object().Find("Text")->GetComponent<engine::Text>()->color = kit::kInk;
  langTemplate.object().SetActive(false);
  auto& langClose =
      kit::PushButton(langPanel, "close", Ui("common.close"), kit::kCenter, {0, 290}, {220, 80});
  langPanel->SetActive(false);

  auto& s = panel->AddComponent<SettingManager>();
  s.Username = &name;
  s.uid = &uid;
  s.version = &version;
  s.username_popup = confirm;
  s.changeNameBtn = &change;
  s.usernameOkBtn = &confirmOk;
  s.backvolslider = &back;
  s.effectvolslider = &effect;
  s.slowBtnImg = speedButtons[0]->object().GetComponent<engine::Image>();
  s.normalBtnImg = speedButtons[1]->object().GetComponent<engine::Image>();
  s.fastBtnImg = speedButtons[2]->object().GetComponent<engine::Image>();
  s.langPanel = langPanel;
  s.langObj = &langTemplate.object();
  s.langGenPos = genPos;

  change.onClick.AddListener(&s, [&s] { s.ChangeName(); });
  copy.onClick.AddListener(&s, [&s] { s.CopyText(); });
  back.onValueChanged.AddListener(&s, [&s](float v) { s.BgmSlider(v); });
  effect.onValueChanged.AddListener(&s, [&s](float v) { s.EffectSlider(v); });
  for (int i = 0; i < 3; ++i) {
    std::string value = kSpeeds[i].value;
    speedButtons[i]->onClick.AddListener(&s, [&s, value] { s.SetSpeed(value); });
  }
  lang.onClick.AddListener(&s, [&s] { s.OpenLangPanel(); });
  save.onClick.AddListener(&s, [&s] { s.SaveSetting(); });
  if (close) close->onClick.AddListener(&s, [&s] { s.Hide(); });
  confirmOk.onClick.AddListener(&s, [&s] { s.UsernamePopupOk(); });
  confirmNo.onClick.AddListener(&s, [&s] { s.UsernamePopupCancel(); });
  langClose.onClick.AddListener(&s, [&s] { s.CloseLangPanel(); });
}

}  // namespace game
