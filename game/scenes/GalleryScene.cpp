#include "game/scenes/GalleryScene.h"

#include <vector>

#include "engine/core/App.h"
#include "engine/media/Picture.h"
#include "engine/media/Sprite.h"
#include "engine/ui/Button.h"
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
      for (std::uint8_t v : {dark ? std::uint8_t{150} : std::uint8_t{190},
                             dark ? std::uint8_t{130} : std::uint8_t{170},
                             dark ? std::uint8_t{150} : std::uint8_t{190}, std::uint8_t{255}})
        rgba.push_back(v);
    }
  return engine::SpriteFromPicture(engine::MakePicture(8, 8, std::move(rgba)), "locked");
}

}  // namespace

void BuildGalleryScene(engine::App& app, const Settings&) {
  EnsureGameManager(app);
  EnsureKeepGoingObject(app);
  Object* menuBar = EnsureMenuBar(app);

  Object* root = kit::CanvasRoot(app, "Gallery");
  kit::Fill(root, "Background", Color::Rgb(228, 220, 236));
  kit::Label(root, "Title", Ui("menu.gallery"), {0.5f, 0}, {0, 60}, {400, 70}, 40);
  auto& gallery = root->AddComponent<GalleryManager>();
  GalleryManager* g = &gallery;
  gallery.GalleryImage = Placeholder();

  auto& back = kit::PushButton(root, "Back", Ui("common.back"), {0, 0}, {90, 60}, {140, 70});
  back.onClick.AddListener(g, [g] { g->ClickBack(); });

  Object* characters = kit::Box(root, "Characters", {0.5f, 0}, {0, 150}, {720, 90}, Color::Clear());
  characters->GetComponent<engine::Image>()->raycastTarget = false;
  for (int c = 1; c <= 5; ++c) {
    auto& button = kit::PushButton(characters, "Char" + std::to_string(c),
                                   Ui("character." + std::to_string(c)),
                                   {0.1f + 0.2f * (c - 1), 0.5f}, {0, 0}, {130, 80});
    gallery.buttonImgs.emplace_back(button.object().GetComponent<engine::Image>());
    kit::LookAsTab(button);
    button.onClick.AddListener(g, [g, c] { g->SelectCharacter(c); });
  }

  Object* cells = kit::Box(root, "Cells", {0.5f, 0}, {0, 620}, {690, 780}, Color::Clear());
  cells->GetComponent<engine::Image>()->raycastTarget = false;
  for (int k = 1; k <= 9; ++k) {
    const int column = (k - 1) % 3, row = (k - 1) / 3;
    Object* cell =
        kit::Box(cells, "Cell" + std::to_string(k), {(column + 0.5f) / 3, (row + 0.5f) / 3}, {0, 0},
                 {220, 250}, Color::White());
    cell->GetComponent<engine::Image>()->preserveAspect = true;
    // The picture is drawn square (220 x 220) in the middle of the cell: a caption of two lines
    // sits inside its lower part, not below it.
    auto& caption = kit::Label(cell, "caption", "", {0.5f, 1}, {0, -46}, {206, 56}, 18);
    auto& button = cell->AddComponent<engine::Button>();
    const int index = k - 1;
    button.onClick.AddListener(g, [g, index] { g->ShowOriginImage(index); });
    gallery.GalleryList.push_back({cell->GetComponent<engine::Image>(), &caption});
  }

  Object* origin = kit::Fill(root, "OriginImage", Color::Black());
  auto* originImage = origin->GetComponent<engine::Image>();
  originImage->preserveAspect = true;
  origin->AddComponent<engine::Button>().onClick.AddListener(g, [g] { g->DeActiveImage(); });
  gallery.OriginImage = originImage;

  Object* loading = kit::Fill(root, "loading", Color::Rgb(0, 0, 0, 0.3f));
  kit::Label(loading, "Text", Ui("common.loading"), kit::kCenter, {0, 0}, {400, 60}, 30).color =
      Color::White();
  loading->GetComponent<engine::Image>()->raycastTarget = false;
  gallery.loading = loading;

  menuBar->SetActive(true);
  if (auto* menu = menuBar->GetComponent<MainMenu>()) menu->ChangeMenuColor("Gallery");
}

}  // namespace game
