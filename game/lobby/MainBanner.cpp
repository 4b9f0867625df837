/*
 * Fills a horizontal strip with the server's banners and moves it by swipes. Awake requests the
 * list, Get_News copies the template item once per record, and each copy loads its picture in its
 * own task. A press on a BannerItem is remembered in the MainBanner, and Update turns the release
 * into a swipe or a click, then slides the strip over the following frames. While isMove is set,
 * new presses and clicks are ignored.
 */
#include "game/lobby/MainBanner.h"

#include <cmath>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/media/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/common/ServerRequest.h"
#include "game/common/ServerTool.h"
#include "game/lobby/MainManager.h"
#include "game/lobby/PictureCache.h"

namespace game {

using engine::Cat;
using engine::Log;

void MainBanner::Awake() {
  curBanner = 0;
  if (itemPos) itemPos->anchoredPosition = {0, kRowY};
  CacheFolder(app(), "Banner");
  StartTask(Get_News("getNews"));
}

void MainBanner::WritePage() {
  // curBanner counts down from 0 to 1 - maxCount, since the strip moves left to show later items:
  // at -2 of 5 banners the page is "3/5".
  std::string page = Cat(1 - curBanner, "/", maxCount);
  if (pageText) pageText->text = page;
  // The label is written each time, but the transcript only when the page changes.
  if (page == shownPage_) return;
  shownPage_ = page;
  app().transcript().Write("banner", page);
}

engine::Task<> MainBanner::Get_News(std::string mode) {
  if (itemPos)
    for (const auto& child : itemPos->object().children())
      if (child.get() != itemObj.get()) engine::Destroy(child.get());
  engine::FormFields query = {{"mode", mode}};  // built first: a GCC 12 coroutine bug
  Reply reply = co_await ApiGet(app(), "get_script_test.php", std::move(query));
  if (reply.Failed()) {
    Log::Warning(Cat("banner list: ", reply.error));
    co_return;
  }
  if (reply.text == "없다") {  // not interface text: the server's word for an empty list
    if (newsBox) newsBox->SetActive(false);
    // Nothing covers the menu any more: its story and prologue buttons come back, unless the
    // promotion box still covers them (its closing brings them back then).
    if (main && !main->PromotionShown()) main->OnOffSettingUI(true);
    co_return;
  }
  auto json = reply.Json();
  if (!json || !json->is_object() || !json->contains("data") || !(*json)["data"].is_array()) {
    Log::Warning("banner list: not a list");
    co_return;
  }
  const auto& data = (*json)["data"];
  maxCount = static_cast<int>(data.size());
  WritePage();
  if (!itemPos || !itemObj) co_return;
  int k = 0;
  for (const auto& record : data) {
    std::string note = Member(record, "note").value_or("");
    std::string content = Member(record, "content").value_or("");
    engine::Object* copy = engine::Instantiate(*itemObj, &itemPos->object());
    copy->SetName(Cat("item", k));
    if (auto* rect = copy->GetComponent<engine::RectTransform>()) {
      rect->localScale = {1, 1};
      // Item k sits k steps to the right, so the strip's offset of kStep * curBanner brings it
      // into place when curBanner is -k.
      rect->anchoredPosition = {kStep * static_cast<float>(k), 0};
    }
    copy->SetActive(true);
    if (auto* hook = copy->GetComponent<BannerItem>()) {
      hook->banner = this;
      // Each copy carries its own link, which goes along with the press and reaches ClickBanner if
      // the touch was no swipe.
      hook->url = content;
    }
    StartTask(SetBanner(note, copy));
    ++k;
  }
}

engine::Task<> MainBanner::SetBanner(std::string param, engine::Ref<engine::Object> item) {
  auto segment = PictureAddressSegment(param);
  if (!segment) {
    Log::Warning(Cat("banner picture name refused: ", param));
    co_return;  // shown as a banner whose picture did not come
  }
  std::string url = ServerTool::settings().fallbackAssetBase + "banner/" + *segment;
  auto sprite = co_await CachedPicture(app(), "Banner", param, url);
  // The item is held by a Ref and tested after the wait, as it may have been destroyed while the
  // picture was loading.
  if (!sprite || !item) co_return;  // no picture: the item keeps its plain look
  if (auto* image = item->GetComponent<engine::Image>()) {
    image->sprite = sprite;
    image->color = engine::Color::White();
  }
}

void MainBanner::TouchDownBanner() {
  if (isMove) return;
  downPos = {app().input().pointer.x, app().input().pointer.y};
}

void MainBanner::TouchUpBanner(const std::string& url) {
  if (isMove) return;
  upPos = {app().input().pointer.x, app().input().pointer.y};
  // A swipe must cover more than a tenth of the screen's width. On a 1080 wide screen that is 108,
  // so a move of exactly 108 is still a click.
  const int threshold = app().input().screenWidth / 10;
  if (upPos.x - downPos.x > static_cast<float>(threshold)) {
    // At either end a swipe outwards returns at once: it neither moves the strip nor counts as a
    // click.
    if (curBanner == 0) return;
    ++curBanner;
    isMove = true;
  } else if (downPos.x - upPos.x > static_cast<float>(threshold)) {
    if (curBanner == 1 - maxCount) return;
    --curBanner;
    isMove = true;
  } else {
    ClickBanner(url);
  }
  WritePage();
}

void MainBanner::ClickBanner(const std::string& url) {
  if (isMove) return;
  if (main)
    main->ClickBanner(url);
  else
    Log::Warning("no main screen to open the banner link");
}

void MainBanner::Update() {
  const engine::Input& in = app().input();
  // The release is picked up here from the input, not from the item, so it counts wherever the
  // pointer is lifted. Clearing pressedItem_ first lets one press lead to one release.
  if (in.pointerUp && pressedItem_) {
    pressedItem_ = nullptr;
    TouchUpBanner(pressedUrl_);
  }
  if (!isMove || !itemPos) return;
  engine::Vec2 target{kStep * static_cast<float>(curBanner), kRowY};
  engine::Vec2& at = itemPos->anchoredPosition;
  float dx = target.x - at.x, dy = target.y - at.y;
  float distance = std::hypot(dx, dy);
  float step = speed * static_cast<float>(app().clock().deltaTime);
  // Within one step of the target the strip snaps to it, so it cannot overshoot. With 30 left and
  // a step of 20, this frame moves 20 and the next one snaps the last 10.
  if (distance <= step || distance < 1e-3f) {
    at = target;
    isMove = false;
    return;
  }
  at.x += dx / distance * step;
  at.y += dy / distance * step;
}

// Because a press during a slide leaves pressedItem_ unset, its release does nothing in Update,
// even if the slide has ended by then.
void BannerItem::OnPointerDown(engine::PointerPosition) {
  MainBanner* owner = banner.get();
  if (!owner) return;
  owner->TouchDownBanner();
  if (owner->isMove) return;  // a touch during a slide is ignored
  owner->pressedItem_ = &object();
  owner->pressedUrl_ = url;
}

}  // namespace game
