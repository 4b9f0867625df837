#include "game/scenes/SettingPanel.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/common/SceneKit.h"
#include "game/common/SoundManager.h"
#include "game/scenes/ComfortSettings.h"
#include "game/scenes/SettingPanels.h"
#include "game/settings/SettingManager.h"
#include "game/settings/SettingWidgets.h"

namespace game {

using engine::Object;

void BuildSettingPanel(Object* layer) {
  // The panel is its own raycast target over the whole screen, so nothing under it takes a
  // touch while it is open.
  Object* panel = kit::Fill(layer, "Setting", kit::kDim);
  panel->SetActive(false);
  FillSettingPanel(panel);
}

SettingManager& FillSettingPanel(Object* panel) {
  SoundManager::Ensure(panel->app());  // the sliders move its players at once
  auto& s = panel->AddComponent<SettingManager>();
  SettingWidgets w;
  Object* frame = kit::Box(panel, "frame", kit::kCenter, {0, 0}, {660, 1100}, kit::kPanel);
  // A title of the panel's own takes the heading's place at the frame's top, over the frame.
  if (Object* title = panel->Find("title")) {
    if (auto* place = title->GetComponent<engine::RectTransform>())
      place->Place(kit::kCenter, {0, -490}, {600, 70});
    title->SetSiblingIndex(frame->SiblingIndex() + 1);
  } else {
    kit::Label(frame, "heading", Ui("settings.title"), kit::kCenter, {0, -490}, {600, 70}, 40);
  }
  BuildSettingAccountRows(frame, s, w);
  BuildSettingSoundAndSpeed(frame, s, w);

  auto& lang =
      kit::PushButton(frame, "LangBtn", Ui("settings.language"), kit::kCenter, {0, 240}, {300, 76});
  lang.onClick.AddListener(&s, [&s] { s.OpenLangPanel(); });
  auto& save =
      kit::PushButton(frame, "SaveBtn", Ui("settings.save"), kit::kCenter, {-130, 420}, {220, 80});
  // A panel with a back button of its own (the in-story menu's) closes through it; it takes
  // the close button's place beside the save button, drawn over the frame.
  if (Object* back = panel->Find("BackBtn")) {
    if (auto* place = back->GetComponent<engine::RectTransform>())
      place->Place(kit::kCenter, {130, 420}, {220, 80});
    back->SetSiblingIndex(frame->SiblingIndex() + 1);
  } else {
    auto& close =
        kit::PushButton(frame, "CloseBtn", Ui("common.close"), kit::kCenter, {130, 420}, {220, 80});
    close.onClick.AddListener(&s, [&s] { s.Hide(); });
  }
  // The text size is stored by the same save button, before the speed and the volumes.
  AddComfortSettings(frame, save);
  save.onClick.AddListener(&s, [&s] { s.SaveSetting(); });

  BuildRenameConfirm(panel, s, w);
  BuildLanguageList(panel, s, w);
  s.Bind(std::move(w));
  return s;
}

}  // namespace game
