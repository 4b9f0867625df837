#include "game/scenes/LoadPanel.h"

#include "engine/media/Picture.h"
#include "engine/media/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/lobby/TableSlot.h"
#include "game/scenes/SceneKit.h"

namespace game {

using engine::Color;
using engine::Object;

namespace {

std::shared_ptr<engine::Sprite> LockPicture() {
  std::vector<std::uint8_t> rgba;
  for (int i = 0; i < 4; ++i)
    for (std::uint8_t v :
         {std::uint8_t{110}, std::uint8_t{100}, std::uint8_t{108}, std::uint8_t{255}})
      rgba.push_back(v);
  return engine::SpriteFromPicture(engine::MakePicture(2, 2, std::move(rgba)), "slotLock");
}

TableSlot& Row(Object* content, std::string name) {
  Object* row = content->CreateChild(std::move(name));
  row->AddComponent<engine::RectTransform>().Place({0.5f, 0}, {0, 0}, {660, 110});
  auto& image = row->AddComponent<engine::Image>();
  auto& slot = row->AddComponent<TableSlot>();
  slot.image = &image;
  slot.button = &row->AddComponent<engine::Button>();
  slot.name = &kit::Label(row, "name", "", {0, 0}, {230, 28}, {440, 40}, 24,
                          engine::TextAnchor::MiddleLeft);
  slot.time = &kit::Label(row, "time", "", {1, 0}, {-110, 28}, {200, 40}, 18,
                          engine::TextAnchor::MiddleRight);
  slot.script = &kit::Label(row, "script", "", {0.5f, 1}, {0, -32}, {620, 50}, 20,
                            engine::TextAnchor::MiddleLeft);
  return slot;
}

}  // namespace

LoadPanelWidgets BuildLoadPanel(Object* parent, std::string name) {
  LoadPanelWidgets w;
  w.panel = kit::Fill(parent, std::move(name), kit::kPanel);
  kit::Label(w.panel, "title", "이어하기", {0.5f, 0}, {0, 60}, {400, 60}, 36);
  w.back = &kit::PushButton(w.panel, "Back", "뒤로", {0, 0}, {90, 60}, {140, 70});
  Object* list = kit::Box(w.panel, "List", {0.5f, 0}, {0, 680}, {680, 1140}, Color::Clear());
  Object* content = list->CreateChild("Content");
  auto& rect = content->AddComponent<engine::RectTransform>();
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 0};
  rect.pivot = {0.5f, 0};
  rect.sizeDelta = {0, 0};
  auto& layout = content->AddComponent<engine::LayoutGroup>();
  layout.spacing = 10;
  auto& scroll = list->AddComponent<engine::ScrollRect>();
  scroll.content = content;
  w.autoRow = &Row(content, "auto");
  for (int i = 0; i < 20; ++i) w.rows.emplace_back(&Row(content, "slot" + std::to_string(i)));
  w.slotLock = LockPicture();
  w.panel->SetActive(false);
  return w;
}

}  // namespace game
