#pragma once
// The banner strip of the news popup: the list from the game API, the pictures (kept on the
// device once fetched), paging by swipes with a page counter, and a tap that opens the
// banner's link.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/media/Geometry.h"
#include "engine/ui/Selectable.h"

namespace engine {
class Object;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class MainManager;

class MainBanner : public engine::Behaviour {
 public:
  static constexpr float kStep = 680;  // strip units from one banner to the next
  static constexpr float kRowY = 400;  // the strip's fixed vertical position

  engine::Ref<engine::RectTransform> itemPos;  // the strip
  engine::Ref<engine::Object> itemObj;         // template of one banner item
  engine::Ref<engine::Object> newsBox;
  engine::Ref<engine::Text> pageText;
  engine::Ref<MainManager> main;  // the screen the banner opens links and the menu through
  float speed = 4000;             // strip units per second of game time
  bool isMove = false;
  engine::Vec2 downPos{0, 0}, upPos{0, 0};
  int curBanner = 0;  // 0 for the first banner, -1 for the second, ...
  int maxCount = 1;

  engine::Task<> Get_News(std::string mode);
  engine::Task<> SetBanner(std::string param, engine::Ref<engine::Object> item);
  void TouchDownBanner();
  void TouchUpBanner(const std::string& url);
  void ClickBanner(const std::string& url);

 protected:
  void Awake() override;
  void Update() override;

 private:
  void WritePage();
  engine::Ref<engine::Object> pressedItem_;  // the item a touch began on
  std::string pressedUrl_;
  std::string shownPage_;

  friend class BannerItem;
};

// The pointer hooks of one banner item: down on the item, up wherever the touch ends.
class BannerItem : public engine::Cloneable<BannerItem, engine::Selectable> {
 public:
  engine::Ref<MainBanner> banner;
  std::string url;
  void OnPointerDown(engine::PointerPosition) override;
  bool PassesDragToScroll() const override { return false; }
};

}  // namespace game
