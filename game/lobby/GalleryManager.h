#pragma once
// The gallery screen: per character route nine illustration cells. An unlocked cell shows its
// picture from the asset server's "illust/" folder and opens full size when touched; a locked
// one shows the placeholder, a padlock and the server's caption, and a touch on it says how it
// opens. The back key returns to the lobby.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"

namespace engine {
class Image;
class Object;
class Text;
struct Sprite;
}  // namespace engine

namespace game {

struct GallerySlot {
  engine::Ref<engine::Image> img;
  engine::Ref<engine::Text> txt;
  engine::Ref<engine::Object> lock;  // the padlock over a locked cell
};

// The gallery's widgets, made by the scene builder.
struct GalleryWidgets {
  std::vector<GallerySlot> cells;                         // cell k at index k - 1
  std::vector<engine::Ref<engine::Image>> characterTabs;  // character c at index c - 1
  engine::Ref<engine::Image> originImage;                 // the full-size view
  engine::Ref<engine::Object> originBackdrop;             // black behind it
  engine::Ref<engine::Object> loading;
  engine::Ref<engine::Object> lockedHint;       // what a touch on a locked cell shows
  std::shared_ptr<engine::Sprite> placeholder;  // the picture of a locked cell
};

class GalleryManager : public engine::Behaviour {
 public:
  static constexpr double kHintSeconds = 2.5;

  void Attach(GalleryWidgets widgets);
  void SelectCharacter(int num);
  // Cell n (from 0): an open one opens full size, a locked one says how it opens.
  void ShowOriginImage(int n);
  void DeActiveImage();
  void ClickBack();

 protected:
  void Start() override;

 private:
  engine::Task<> GetIllust(std::string SelectedCh);
  void GetIllustCount(const std::string& parse);
  engine::Task<> SetIllust(int param, int filling);
  void ShowLockedHint(int n);
  void ShowFullView(bool shown);

  GalleryWidgets ui_;
  std::vector<std::shared_ptr<engine::Sprite>> ImageList;
  nlohmann::json json;
  int filling_ = 0;  // the newest filling; an older one stops writing the cells
};

}  // namespace game
