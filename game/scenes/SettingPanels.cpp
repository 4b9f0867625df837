/*
 * Lays out the settings panel's rows and its two overlays, and ties their buttons and sliders to
 * the controller's methods. One widget set travels through the builders by reference, and each
 * writes in the widgets the controller needs again later; the caller then moves the set into the
 * controller. The rows go into the frame, while the rename question and the language list go
 * straight into the panel after it, so they draw over it. Both overlays start closed.
 */
#include "game/scenes/SettingPanels.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/common/SceneKit.h"
#include "game/settings/SettingManager.h"
#include "game/settings/SettingWidgets.h"

namespace game {

using engine::Object;

namespace {

// Positions are centres, measured from the frame's centre with y growing downward, so -400 is near
// the top. At x -220 and 160 wide the label spans -300 to -140, which is where the name field,
// centred on 10 and 300 wide, begins.
engine::Text& RowLabel(Object* frame, std::string name, kit::Caption text, float y) {
  return kit::Label(frame, std::move(name), std::move(text), kit::kCenter, {-220, y}, {160, 60}, 26,
                    engine::TextAnchor::MiddleLeft);
}

// Turns a plain bar into a slider by letting it take input and showing its handle. The full start
// value is set without a notification, so building the panel reports no volume change.
engine::Slider& VolumeSlider(Object* frame, std::string name, float y) {
  auto& slider = kit::Bar(frame, std::move(name), kit::kCenter, {60, y}, {380, 40});
  slider.interactable = true;
  slider.showHandle = true;
  slider.SetValueWithoutNotify(1);
  return slider;
}

}  // namespace

void BuildSettingAccountRows(Object* frame, SettingManager& s, SettingWidgets& w) {
  RowLabel(frame, "nameLabel", Ui("settings.name"), -400);
  auto& name = kit::Field(frame, "Username", "", kit::kCenter, {10, -400}, {300, 64});
  name.characterLimit = 20;
  auto& change = kit::PushButton(frame, "ChangeName", Ui("settings.change"), kit::kCenter,
                                 {240, -400}, {140, 64});
  change.onClick.AddListener(&s, [&s] { s.ChangeName(); });
  kit::Label(frame, "namePrice", Ui("settings.namePrice"), kit::kCenter, {0, -340}, {600, 40}, 22);

  RowLabel(frame, "uidLabel", "UID", -270);
  auto& uid = kit::Label(frame, "uid", "", kit::kCenter, {10, -270}, {300, 60}, 18,
                         engine::TextAnchor::MiddleLeft);
  auto& copy =
      kit::PushButton(frame, "CopyText", Ui("settings.copy"), kit::kCenter, {240, -270}, {140, 64});
  copy.onClick.AddListener(&s, [&s] { s.CopyText(); });
  RowLabel(frame, "versionLabel", Ui("settings.version"), -195);
  auto& version = kit::Label(frame, "version", "", kit::kCenter, {10, -195}, {300, 60}, 24,
                             engine::TextAnchor::MiddleLeft);

  w.Username = &name;
  w.changeNameBtn = &change;
  w.uid = &uid;
  w.version = &version;
}

void BuildSettingSoundAndSpeed(Object* frame, SettingManager& s, SettingWidgets& w) {
  RowLabel(frame, "bgmLabel", Ui("settings.music"), -110);
  auto& back = VolumeSlider(frame, "backvolslider", -110);
  back.onValueChanged.AddListener(&s, [&s](float v) { s.BgmSlider(v); });
  RowLabel(frame, "effectLabel", Ui("settings.effects"), -30);
  auto& effect = VolumeSlider(frame, "effectvolslider", -30);
  effect.onValueChanged.AddListener(&s, [&s](float v) { s.EffectSlider(v); });
  w.backvolslider = &back;
  w.effectvolslider = &effect;

  kit::Label(frame, "speedLabel", Ui("settings.textSpeed"), kit::kCenter, {0, 60}, {600, 50}, 26);
  struct Speed {
    const char* name;
    const char* label;
    const char* value;
    float x;
  };
  // Row order is shared with w.speedBtnImgs: 0 is slow, 1 normal, 2 fast. The loop runs to that
  // array's size and not the table's, so a new speed needs a row here and a place there together.
  static constexpr Speed kSpeeds[] = {{"slowBtn", "settings.speed.slow", "slow", -200},
                                      {"normalBtn", "settings.speed.normal", "normal", 0},
                                      {"fastBtn", "settings.speed.fast", "fast", 200}};
  for (size_t i = 0; i < w.speedBtnImgs.size(); ++i) {
    auto& b = kit::PushButton(frame, kSpeeds[i].name, Ui(kSpeeds[i].label), kit::kCenter,
                              {kSpeeds[i].x, 130}, {170, 70});
    // The button itself turns white or grey; its label stays readable on both.
    b.object().Find("Text")->GetComponent<engine::Text>()->color = kit::kInk;
    // Copied into the listener, which runs long after this turn of the loop has ended.
    std::string value = kSpeeds[i].value;
    b.onClick.AddListener(&s, [&s, value] { s.SetSpeed(value); });
    w.speedBtnImgs[i] = b.object().GetComponent<engine::Image>();
  }
}

// The dim layer covers the whole panel, rows included, while the question is open. The box is made
// before the texts and buttons because later siblings draw on top.
void BuildRenameConfirm(Object* panel, SettingManager& s, SettingWidgets& w) {
  Object* confirm = kit::Fill(panel, "username_popup", kit::kDim);
  kit::Box(confirm, "frame", kit::kCenter, {0, 0}, {600, 420}, kit::kPanel);
  kit::Label(confirm, "title", Ui("settings.rename.title"), kit::kCenter, {0, -140}, {540, 60}, 34);
  kit::Label(confirm, "content", Ui("settings.rename.question"), kit::kCenter, {0, -30}, {540, 150},
             26);
  auto& ok =
      kit::PushButton(confirm, "ok", Ui("settings.change"), kit::kCenter, {-130, 140}, {220, 80});
  ok.onClick.AddListener(&s, [&s] { s.UsernamePopupOk(); });
  auto& no =
      kit::PushButton(confirm, "cancel", Ui("common.cancel"), kit::kCenter, {130, 140}, {220, 80});
  no.onClick.AddListener(&s, [&s] { s.UsernamePopupCancel(); });
  confirm->SetActive(false);
  w.username_popup = confirm;
  w.usernameOkBtn = &ok;
}

void BuildLanguageList(Object* panel, SettingManager& s, SettingWidgets& w) {
  Object* langPanel = panel->Find("langPanel");
  if (!langPanel) langPanel = kit::Fill(panel, "langPanel", kit::kDim);
  // A langPanel brought by the caller was made before the frame and would lie under it, so it
  // moves to the end, above the rename question too.
  langPanel->SetAsLastSibling();
  kit::Box(langPanel, "frame", kit::kCenter, {0, 0}, {560, 700}, kit::kPanel);
  kit::Label(langPanel, "heading", Ui("settings.language"), kit::kCenter, {0, -290}, {500, 60}, 34);
  Object* genPos = langPanel->CreateChild("langGenPos");
  genPos->AddComponent<engine::RectTransform>().Place(kit::kCenter, {0, 0}, {320, 440});
  auto& list = genPos->AddComponent<engine::LayoutGroup>();
  // At the template's height of 90, four entries take 4 * 90 + 3 * 20 = 420 of the area's 440; a
  // fifth would need 530.
  list.spacing = 20;
  list.fitContent = false;
  // The template hangs under the panel and not under genPos, so the layout does not give it a
  // place among the entries.
  auto& langTemplate = kit::PushButton(langPanel, "langObj", "", kit::kCenter, {0, 0}, {300, 90});
  langTemplate.object().GetComponent<engine::Image>()->color = engine::Color::White();
  langTemplate.object().Find("Text")->GetComponent<engine::Text>()->color = kit::kInk;
  langTemplate.object().SetActive(false);
  auto& close =
      kit::PushButton(langPanel, "close", Ui("common.close"), kit::kCenter, {0, 290}, {220, 80});
  close.onClick.AddListener(&s, [&s] { s.CloseLangPanel(); });
  langPanel->SetActive(false);
  w.langPanel = langPanel;
  w.langObj = &langTemplate.object();
  w.langGenPos = genPos;
}

}  // namespace game
