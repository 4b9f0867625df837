/*
 * Builds the scrolling list of save rows and, for the story screen, joins it to a LoadGame
 * component. BuildLoadPanel makes the widgets and returns them without handlers, so different
 * controllers can use the same list. BuildStoryLoadPanel is one such user: it connects the
 * buttons, adds two popups and a menu entry, and hands the collected widgets to LoadGame at the
 * end. The row cover and the padlock are painted in memory, byte by byte.
 */
#include "game/scenes/LoadPanel.h"

#include "engine/media/Picture.h"
#include "engine/media/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/common/SceneKit.h"
#include "game/lobby/LoadGame.h"
#include "game/lobby/TableSlot.h"

namespace game {

using engine::Color;
using engine::Object;

namespace {

std::shared_ptr<engine::Sprite> LockPicture() {
  std::vector<std::uint8_t> rgba;
  // Four equal pixels of four bytes fill the 2 x 2 picture. The last byte is the opacity: 235 of
  // 255 lets a little of what lies behind show through.
  for (int i = 0; i < 4; ++i)
    for (std::uint8_t v : {std::uint8_t{74}, std::uint8_t{56}, std::uint8_t{76}, std::uint8_t{235}})
      rgba.push_back(v);
  return engine::SpriteFromPicture(engine::MakePicture(2, 2, std::move(rgba)), "slotLock");
}

// A padlock, 12 x 14: the shackle's arch over a body with a keyhole.
std::shared_ptr<engine::Sprite> PadlockPicture() {
  constexpr int kW = 12, kH = 14;
  // All bytes start at zero, so pixels that are not inked stay fully transparent.
  std::vector<std::uint8_t> rgba(kW * kH * 4, 0);
  auto ink = [&](int x, int y) {
    // Pixels are stored row by row, four bytes each: ink(3, 2) starts at byte (2 * 12 + 3) * 4 =
    // 108. There is no range check, so x must stay within 0 to 11 and y within 0 to 13.
    std::uint8_t* p = &rgba[(static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4];
    p[0] = 217, p[1] = 179, p[2] = 108, p[3] = 255;  // gold, on the plum of a locked row
  };
  // The arch's top is row 1 and its sides run down columns 3 and 8 to row 5, where the body takes
  // over at row 6. The four pixels left out at columns 5 and 6, rows 9 and 10, are the keyhole.
  for (int x = 4; x <= 7; ++x) ink(x, 1);
  for (int y = 2; y <= 5; ++y) ink(3, y), ink(8, y);
  for (int y = 6; y < kH; ++y)
    for (int x = 1; x <= 10; ++x)
      if (!((x == 5 || x == 6) && (y == 9 || y == 10))) ink(x, y);
  return engine::SpriteFromPicture(engine::MakePicture(kW, kH, std::move(rgba)), "padlock");
}

// Makes one save row and records its parts in the TableSlot, which is how a controller later
// reaches the texts, the button and the lock mark.
TableSlot& Row(Object* content, std::string name) {
  Object* row = content->CreateChild(std::move(name));
  // Rows are all created at the same place; the layout group on the content sets them one below
  // another.
  row->AddComponent<engine::RectTransform>().Place({0.5f, 0}, {0, 0}, {660, 110});
  auto& image = row->AddComponent<engine::Image>();
  kit::Skin(image, "ui_card", Color::White());
  auto& slot = row->AddComponent<TableSlot>();
  slot.image = &image;
  slot.button = &row->AddComponent<engine::Button>();
  slot.name = &kit::Label(row, "name", "", {0, 0}, {244, 30}, {440, 40}, 24,
                          engine::TextAnchor::MiddleLeft);
  slot.time = &kit::Label(row, "time", "", {1, 0}, {-110, 28}, {200, 40}, 18,
                          engine::TextAnchor::MiddleRight);
  slot.time->color = kit::kMuted;
  slot.script = &kit::Label(row, "script", "", {0.5f, 1}, {0, -32}, {620, 50}, 20,
                            engine::TextAnchor::MiddleLeft);
  slot.script->color = kit::kRoseInk;
  slot.lockMark = AddLockMark(row, {1, 0.5f}, {-40, 0});
  return slot;
}

}  // namespace

// Draws the padlock on the first call and shares that one sprite between all marks. The mark
// ignores touches, so a press on it still reaches the row's button.
Object* AddLockMark(Object* row, engine::Vec2 anchor, engine::Vec2 at) {
  static const std::shared_ptr<engine::Sprite> padlock = PadlockPicture();
  // Exactly twice the 12 x 14 picture, so its pixels scale evenly.
  Object* mark = kit::Box(row, "lockMark", anchor, at, {24, 28}, Color::White());
  auto* image = mark->GetComponent<engine::Image>();
  image->sprite = padlock;
  image->raycastTarget = false;
  mark->SetActive(false);
  return mark;
}

LoadPanelWidgets BuildLoadPanel(Object* parent, std::string name) {
  LoadPanelWidgets w;
  // The mansion behind, darkened, under cards; plain cream without the pictures.
  w.panel = kit::Fill(parent, std::move(name), kit::kPanel);
  const bool dark = kit::DarkenedKeyArt(*w.panel->GetComponent<engine::Image>(), kit::kPanel);
  auto& title = kit::Label(w.panel, "title", Ui("load.title"), {0.5f, 0}, {0, 60}, {400, 60}, 36);
  title.bold = true;
  if (dark) title.color = Color::White();
  w.back = &kit::PushButton(w.panel, "Back", Ui("common.back"), {0, 0}, {90, 60}, {140, 70});
  Object* list = kit::Box(w.panel, "List", {0.5f, 0}, {0, 680}, {680, 1140}, Color::Clear());
  Object* content = list->CreateChild("Content");
  auto& rect = content->AddComponent<engine::RectTransform>();
  // The content spans the list's width and hangs from its top edge, growing downwards from a
  // height of zero as rows are laid out.
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 0};
  rect.pivot = {0.5f, 0};
  rect.sizeDelta = {0, 0};
  auto& layout = content->AddComponent<engine::LayoutGroup>();
  layout.spacing = 10;
  auto& scroll = list->AddComponent<engine::ScrollRect>();
  scroll.content = content;
  // The automatic row is created first, so it heads the list. With twenty manual rows that makes
  // 21 * 110 plus 20 gaps of 10, or 2510, against a visible height of 1140: hence the scrolling.
  w.autoRow = &Row(content, "auto");
  for (int i = 0; i < 20; ++i) w.rows.emplace_back(&Row(content, "slot" + std::to_string(i)));
  w.slotLock = LockPicture();
  w.panel->SetActive(false);
  return w;
}

namespace {

// Gives null when the child does not exist, so a missing label does not crash here.
engine::Text* TextOf(Object* o, const char* child) {
  Object* c = o->Find(child);
  return c ? c->GetComponent<engine::Text>() : nullptr;
}

}  // namespace

LoadGame& BuildStoryLoadPanel(Object* layer, Object* menuList) {
  LoadPanelWidgets w = BuildLoadPanel(layer, "LoadUI");
  auto& load = w.panel->AddComponent<LoadGame>();
  LoadGameWidgets lw;
  lw.LoadUI = w.panel;
  lw.Menulist = menuList;
  lw.slotObj = w.rows;
  lw.auto_save_slot = w.autoRow;
  lw.slotLock = w.slotLock;
  auto& curLang = kit::Label(w.panel, "curLang", "", {1, 0}, {-110, 60}, {200, 40}, 20);
  // Light on the darkened mansion, ink on the plain cream.
  if (w.panel->GetComponent<engine::Image>()->sprite) curLang.color = kit::kBlush;
  lw.curLang = &curLang;
  LoadGame* l = &load;
  w.back->onClick.AddListener(l, [l] { l->ClickBack(); });
  // -1 stands for the automatic row, as the manual rows use their index, 0 to 19.
  w.autoRow->button->onClick.AddListener(l, [l] { l->ShowLoadAutoSavePopup(-1); });
  for (int i = 0; i < static_cast<int>(w.rows.size()); ++i)
    w.rows[static_cast<size_t>(i)]->button->onClick.AddListener(l, [l, i] { l->ShowLoadPopup(i); });

  Object* popup2 = kit::Dialog(w.panel, "popup2", "", "");
  lw.popup2 = popup2;
  lw.popup2TitleText = TextOf(popup2, "title");
  lw.popup2ContentText = TextOf(popup2, "content");
  auto& yes =
      kit::PushButton(popup2, "Yes", Ui("common.yes"), kit::kCenter, {-130, 140}, {220, 80});
  auto& no = kit::PushButton(popup2, "No", Ui("common.no"), kit::kCenter, {130, 140}, {220, 80});
  lw.popup2Yes = TextOf(&yes.object(), "Text");
  lw.popup2No = TextOf(&no.object(), "Text");
  yes.onClick.AddListener(l, [l] { l->ClickPopup2Yes(); });
  // No just closes the question; LoadGame is not told.
  no.onClick.AddListener(l, [popup2] { popup2->SetActive(false); });

  Object* popup = kit::Dialog(w.panel, "popup", "", "");
  lw.popup = popup;
  lw.popupTitleText = TextOf(popup, "title");
  lw.popupContentText = TextOf(popup, "content");
  auto& ok = kit::PushButton(popup, "ok", Ui("common.ok"), kit::kCenter, {0, 140}, {220, 80});
  ok.onClick.AddListener(l, [popup] { popup->SetActive(false); });

  // One more entry at the end of the menu list: the list grows by one entry's height.
  if (menuList) {
    auto* rect = menuList->GetComponent<engine::RectTransform>();
    // The top edge is noted before the list grows, so that it can be put back afterwards.
    const float top = rect ? rect->anchoredPosition.y - rect->sizeDelta.y / 2 : 0;
    // Uses the old height, so it has to come before the growth. For a list 400 high, y is 440 and
    // the entry, 84 high, covers 398 to 482 of the new height of 500.
    const float y = rect ? rect->sizeDelta.y - 20 + 60 : 60;
    auto& entry =
        kit::PushButton(menuList, "LoadGame", Ui("load.title"), {0.5f, 0}, {0, y}, {220, 84});
    entry.onClick.AddListener(l, [l] { l->GoScene("load"); });
    if (rect) {
      // Growing alone would extend the list both ways from its centre. A list 400 high at y 300
      // has its top at 100; at 500 high the centre moves to 100 + 250 = 350 and the top stays put.
      rect->sizeDelta.y += 100;
      rect->anchoredPosition.y = top + rect->sizeDelta.y / 2;
    }
  }
  // Comes last because lw is moved away here: a widget added to it afterwards would not reach
  // LoadGame.
  load.Attach(std::move(lw));
  return load;
}

}  // namespace game
