#include "game/scenes/GalleryScene.h"

#include <vector>

#include "engine/core/App.h"
#include "engine/media/Picture.h"
#include "engine/media/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/common/GameManager.h"
#include "game/common/MainMenu.h"
#include "game/common/SceneKit.h"
#include "game/lobby/GalleryManager.h"
#include "game/scenes/KeepGoingObject.h"
#include "game/scenes/Survivors.h"
#include "game/scenes/TabLook.h"

namespace game {

using engine::Color;
using engine::Object;

namespace {

// The locked cell's picture: a small pattern of two colours, drawn large.
std::shared_ptr<engine::Sprite> Placeholder() {
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      bool dark = (x + y) % 2 == 0;
      for (std::uint8_t v : {dark ? std::uint8_t{200} : std::uint8_t{222},
                             dark ? std::uint8_t{172} : std::uint8_t{196},
                             dark ? std::uint8_t{188} : std::uint8_t{210}, std::uint8_t{255}})
        rgba.push_back(v);
    }
  return engine::SpriteFromPicture(engine::MakePicture(8, 8, std::move(rgba)), "locked");
}

// The character tabs: names with a gold underline under the chosen one.
void BuildCharacterTabs(Object* root, GalleryManager& gallery, GalleryWidgets& w) {
  Object* characters = kit::Box(root, "Characters", {0.5f, 0}, {0, 150}, {720, 90}, Color::Clear());
  characters->GetComponent<engine::Image>()->raycastTarget = false;
  GalleryManager* g = &gallery;
  for (int c = 1; c <= 5; ++c) {
    auto& button = kit::PushButton(characters, "Char" + std::to_string(c),
                                   Ui("character." + std::to_string(c)),
                                   {0.1f + 0.2f * (c - 1), 0.5f}, {0, 0}, {130, 80});
    w.characterTabs.emplace_back(button.object().GetComponent<engine::Image>());
    kit::LookAsTab(button, kit::TabStyle::UnderlinedOnDark);
    button.onClick.AddListener(g, [g, c] { g->SelectCharacter(c); });
  }
  kit::TabRule(characters, 680);
}

// Nine cells, three by three, each on a framed card: the picture (drawn whole), the caption of a
// locked one inside its lower part and a padlock over it.
void BuildCells(Object* root, GalleryManager& gallery, GalleryWidgets& w) {
  Object* cells = kit::Box(root, "Cells", {0.5f, 0}, {0, 620}, {690, 780}, Color::Clear());
  cells->GetComponent<engine::Image>()->raycastTarget = false;
  GalleryManager* g = &gallery;
  for (int k = 1; k <= 9; ++k) {
    const int column = (k - 1) % 3, row = (k - 1) / 3;
    const engine::Vec2 at{(static_cast<float>(column) + 0.5f) / 3,
                          (static_cast<float>(row) + 0.5f) / 3};
    Object* card =
        kit::Box(cells, "Frame" + std::to_string(k), at, {0, 0}, {222, 252}, kit::kPanel);
    kit::Skin(*card->GetComponent<engine::Image>(), "ui_card", kit::kPanel);
    card->GetComponent<engine::Image>()->raycastTarget = false;
    Object* cell =
        kit::Box(cells, "Cell" + std::to_string(k), at, {0, 0}, {206, 236}, Color::White());
    cell->GetComponent<engine::Image>()->preserveAspect = true;
    Object* lock = kit::Icon(cell, "lock", "icon_lock", kit::kCenter, {0, -36}, 56, kit::kPlum);
    lock->SetActive(false);
    auto& caption = kit::Label(cell, "caption", "", {0.5f, 1}, {0, -44}, {196, 56}, 18);
    auto& button = cell->AddComponent<engine::Button>();
    const int index = k - 1;
    button.onClick.AddListener(g, [g, index] { g->ShowOriginImage(index); });
    w.cells.push_back({cell->GetComponent<engine::Image>(), &caption, lock});
  }
}

}  // namespace

void BuildGalleryScene(engine::App& app, const Settings&) {
  EnsureGameManager(app);
  EnsureKeepGoingObject(app);
  Object* menuBar = EnsureMenuBar(app);

  Object* root = kit::CanvasRoot(app, "Gallery");
  // The mansion behind, darkened: the pictures are what shines here.
  auto& backdrop =
      *kit::Fill(root, "Background", Color::Rgb(228, 220, 236))->GetComponent<engine::Image>();
  const bool art = kit::DarkenedKeyArt(backdrop, Color::Rgb(228, 220, 236));
  auto& heading = kit::Label(root, "Title", Ui("menu.gallery"), {0.5f, 0}, {0, 60}, {400, 70}, 40);
  heading.bold = true;
  if (art) heading.color = Color::White();
  auto& gallery = root->AddComponent<GalleryManager>();
  GalleryManager* g = &gallery;
  GalleryWidgets w;
  w.placeholder = Placeholder();

  auto& back = kit::PushButton(root, "Back", Ui("common.back"), {0, 0}, {90, 60}, {140, 70});
  back.onClick.AddListener(g, [g] { g->ClickBack(); });

  BuildCharacterTabs(root, gallery, w);
  BuildCells(root, gallery, w);

  // What a touch on a locked cell says, above the menu bar.
  Object* hint = kit::Box(root, "LockedHint", {0.5f, 1}, {0, -200}, {600, 110}, kit::kPlum);
  kit::Skin(*hint->GetComponent<engine::Image>(), "ui_dark", kit::kPlum);
  hint->GetComponent<engine::Image>()->raycastTarget = false;
  kit::Icon(hint, "Icon", "icon_lock", {0, 0.5f}, {56, 0}, 44, kit::kGold);
  kit::Label(hint, "Text", Ui("gallery.locked"), {0, 0.5f}, {330, 0}, {480, 90}, 22,
             engine::TextAnchor::MiddleLeft)
      .color = Color::White();
  w.lockedHint = hint;

  // The full view: the picture in its own colours over black (an image's colour tints its
  // sprite, so the black is a plate of its own behind it).
  Object* viewBackdrop = kit::Fill(root, "OriginBackdrop", Color::Black());
  viewBackdrop->GetComponent<engine::Image>()->raycastTarget = false;
  viewBackdrop->SetActive(false);
  w.originBackdrop = viewBackdrop;
  Object* origin = kit::Fill(root, "OriginImage", Color::White());
  auto* originImage = origin->GetComponent<engine::Image>();
  originImage->preserveAspect = true;
  // Whole above the menu bar, which stays on top of every screen.
  origin->GetComponent<engine::RectTransform>()->Stretch(0, 0, 0, 120);
  origin->AddComponent<engine::Button>().onClick.AddListener(g, [g] { g->DeActiveImage(); });
  w.originImage = originImage;

  Object* loading = kit::Fill(root, "loading", Color::Rgb(0, 0, 0, 0.3f));
  kit::Label(loading, "Text", Ui("common.loading"), kit::kCenter, {0, 0}, {400, 60}, 30).color =
      Color::White();
  loading->GetComponent<engine::Image>()->raycastTarget = false;
  w.loading = loading;
  gallery.Attach(std::move(w));

  menuBar->SetActive(true);
  if (auto* menu = menuBar->GetComponent<MainMenu>()) menu->ChangeMenuColor("Gallery");
}

}  // namespace game
