/*
 * Shows one character's nine illustrations and opens them at full size. Choosing a character sends
 * a request; an accepted reply replaces the stored one and starts a filling, which walks the cells
 * in order and waits for each picture before going on. ImageList is what links the filling to
 * touches: a null entry has no picture yet, the placeholder marks a locked cell, and anything else
 * can be opened. Because fillings wait on the network, each carries a number and stops once
 * filling_ has moved past it.
 */
#include "game/lobby/GalleryManager.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/media/Sprite.h"
#include "engine/ui/Graphic.h"
#include "game/common/GameManager.h"
#include "game/common/MainMenu.h"
#include "game/common/PopupManager.h"
#include "game/common/ServerRequest.h"
#include "game/common/ServerTool.h"
#include "game/lobby/PictureCache.h"

namespace game {

using engine::Cat;
using engine::Log;

namespace {

constexpr engine::Color kGray = engine::Color::Rgb(128, 128, 128);

// Strips blanks and line ends from both sides, so " 0\n" gives "0"; text of blanks alone gives an
// empty string.
std::string Trimmed(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return {};
  size_t end = text.find_last_not_of(" \t\r\n");
  return text.substr(begin, end - begin + 1);
}

}  // namespace

void GalleryManager::Attach(GalleryWidgets widgets) {
  ui_ = std::move(widgets);
  // The first frame asks for the selected character; one request is enough.
  if (ui_.loading) ui_.loading->SetActive(true);
  if (ui_.lockedHint) ui_.lockedHint->SetActive(false);
}

// Uses the widgets handed over by Attach, so Attach has to come first. Without a GameManager the
// gallery opens on character 1.
void GalleryManager::Start() {
  SelectCharacter(GameManager::ins ? GameManager::ins->mainSelChar : 1);
  ShowFullView(false);
  if (PopupManager::ins) PopupManager::ins->SetScreenBack(*this, [this] { ClickBack(); });
}

// Numbers outside 1 to 5 change nothing: no request, no stored choice, no tab colour. A valid one
// is stored in the GameManager, which is where Start reads it when the screen opens again.
void GalleryManager::SelectCharacter(int num) {
  if (num < 1 || num > 5) return;
  StartTask(GetIllust(std::to_string(num)));
  if (GameManager::ins) GameManager::ins->mainSelChar = num;
  for (size_t i = 0; i < ui_.characterTabs.size(); ++i)
    if (ui_.characterTabs[i])
      ui_.characterTabs[i]->color = static_cast<int>(i) + 1 == num ? engine::Color::White() : kGray;
}

engine::Task<> GalleryManager::GetIllust(std::string SelectedCh) {
  // (Fields are built before the co_await: a GCC 12 coroutine bug rejects them inline.)
  engine::FormFields query = {
      {"mode", "a_getGallery"}, {"uid", ServerTool::GetUID()}, {"ch", SelectedCh}};
  Reply reply = co_await ApiGet(app(), "getuser.php", std::move(query));
  if (reply.Failed()) {
    Log::Warning(Cat("gallery: ", reply.error));
    co_return;
  }
  Log::Info(Cat("gallery: ", reply.text));
  GetIllustCount(reply.body);
}

void GalleryManager::GetIllustCount(const std::string& parse) {
  // With exceptions turned off, text that is not JSON yields a discarded value, which fails the
  // is_object test below.
  auto parsed = nlohmann::json::parse(parse, nullptr, false);
  if (!parsed.is_object() || !parsed.contains("open") || !parsed["open"].is_object() ||
      !parsed.contains("title") || !parsed["title"].is_object()) {
    Log::Warning("gallery: not a gallery reply");
    return;
  }
  // Replaced only after the checks, so a bad reply leaves the earlier reply, its pictures and any
  // running filling as they were.
  json = std::move(parsed);
  // Starts every entry at null, so a touch on a cell does nothing until the filling reaches it.
  ImageList.assign(json["title"].size(), nullptr);
  // Raising filling_ makes an earlier filling stop at its next check.
  StartTask(SetIllust(9, ++filling_));
}

engine::Task<> GalleryManager::SetIllust(int param, int filling) {
  // The reply this filling reads, kept: a newer reply replaces `json` meanwhile.
  const nlohmann::json reply = json;
  for (int k = 1; k <= param; ++k) {
    if (filling != filling_) co_return;  // a newer selection fills the cells now
    const std::string key = std::to_string(k);
    auto open = Member(reply["open"], key);
    if (!open) {
      Log::Warning(Cat("gallery: no cell ", k));
      co_return;
    }
    Log::Info(Cat(k, " ", *open));
    // Points into ui_.cells and is used again after the wait below, so that vector must not be
    // resized while a filling runs. It is null when the screen has fewer cells than the reply.
    GallerySlot* cell = k <= static_cast<int>(ui_.cells.size()) ? &ui_.cells[k - 1] : nullptr;
    const size_t index = static_cast<size_t>(k - 1);
    // "0" means locked; any other value is the picture's name.
    if (Trimmed(*open) == "0") {
      auto title = Member(reply["title"], key);
      if (!title) {
        Log::Warning(Cat("gallery: no caption for cell ", k));
        co_return;
      }
      // Sharing the placeholder's pointer is how ShowOriginImage recognises a locked cell later.
      if (index < ImageList.size()) ImageList[index] = ui_.placeholder;
      if (cell && cell->img) cell->img->sprite = ui_.placeholder;
      if (cell && cell->txt) cell->txt->text = *title;
      if (cell && cell->lock) cell->lock->SetActive(true);
      app().transcript().Write("gallery", Cat(k, " | locked"));
      continue;
    }
    // The name goes into a URL path as one segment; one that could leave "illust/" is not
    // asked for, and the cell shows as if its picture did not come.
    std::shared_ptr<engine::Sprite> picture;
    if (auto segment = PictureAddressSegment(*open)) {
      ImageReply image =
          co_await FetchImage(app(), ServerTool::assetUrl + "illust/" + *segment + ".png");
      if (image.reply.Failed()) Log::Warning(Cat("illustration ", *open, ": ", image.reply.error));
      picture = image.sprite;
    } else {
      Log::Warning(Cat("illustration name refused: ", *open));
    }
    // Checked again because a newer filling may have started during the download; without this the
    // old character's picture would land in the new one's cell.
    if (filling != filling_) co_return;
    // Without a picture the ImageList entry stays null, so the cell does not open, and the filling
    // goes on to the next one.
    if (picture) {
      picture->name = *open;
      if (cell && cell->img) cell->img->sprite = picture;
      if (cell && cell->txt) cell->txt->text.clear();
      if (cell && cell->lock) cell->lock->SetActive(false);
      if (index < ImageList.size()) ImageList[index] = picture;
    }
    app().transcript().Write("gallery", Cat(k, " | open"));
  }
  if (ui_.loading) ui_.loading->SetActive(false);
}

// Compares pointers, not contents, and tests for the placeholder before null. The placeholder must
// therefore not be null itself, or a cell still waiting for its picture would count as locked.
void GalleryManager::ShowOriginImage(int n) {
  if (n < 0 || n >= static_cast<int>(ImageList.size())) return;
  const auto& picture = ImageList[static_cast<size_t>(n)];
  if (picture == ui_.placeholder) return ShowLockedHint(n);
  // One whose picture has not arrived does not open either.
  if (!picture || !ui_.originImage) return;
  ui_.originImage->sprite = picture;
  ShowFullView(true);
  app().transcript().Write("panel", Cat("illustration ", n + 1));
}

void GalleryManager::ShowLockedHint(int n) {
  if (!ui_.lockedHint) return;
  ui_.lockedHint->SetActive(true);
  app().transcript().Write("locked", Cat("illustration ", n + 1));
  // Restarts the countdown on each touch: with 2.5 seconds, touches at 0 and 2 seconds hide the
  // hint at 4.5 rather than at 2.5.
  CancelInvoke("HideHint");
  Invoke(
      "HideHint",
      [this] {
        if (ui_.lockedHint) ui_.lockedHint->SetActive(false);
      },
      kHintSeconds);
}

void GalleryManager::DeActiveImage() {
  ShowFullView(false);
}

// The image object's active flag set here is also the only record that the full view is open;
// ClickBack reads it to decide between closing the view and leaving.
void GalleryManager::ShowFullView(bool shown) {
  if (ui_.originBackdrop) ui_.originBackdrop->SetActive(shown);
  if (ui_.originImage) ui_.originImage->object().SetActive(shown);
}

void GalleryManager::ClickBack() {
  // The full-size view closes first; the next back key leaves.
  if (ui_.originImage && ui_.originImage->object().activeSelf()) {
    DeActiveImage();
    return;
  }
  // Through the menu bar when there is one, so its highlight follows.
  if (MainMenu* menu = GameManager::ins ? GameManager::ins->mainMenu.get() : nullptr)
    menu->MoveScene("Main");
  else
    app().scenes().Load("Main");
}

}  // namespace game
