#pragma once
// The gallery screen: per character route nine illustration cells. An unlocked cell shows its
// picture from the asset server's "illust/" folder and opens full size when touched; a locked
// one shows the placeholder and the server's caption. The back key returns to the lobby.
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
};

class GalleryManager : public engine::Behaviour {
 public:
  std::vector<GallerySlot> GalleryList;          // cell k at index k - 1
  std::shared_ptr<engine::Sprite> GalleryImage;  // the placeholder of a locked cell
  std::vector<std::shared_ptr<engine::Sprite>> ImageList;
  engine::Ref<engine::Image> OriginImage;  // the full-size view
  engine::Ref<engine::Object> loading;
  std::vector<engine::Ref<engine::Image>> buttonImgs;  // character c at index c - 1
  nlohmann::json json;

  void SelectCharacter(int num);
  void ShowOriginImage(int n);
  void DeActiveImage();
  void ClickBack();
  engine::Task<> GetIllust(std::string SelectedCh);
  void GetIllustCount(const std::string& parse);
  engine::Task<> SetIllust(int param, int filling);

 protected:
  void Awake() override;
  void Start() override;

 private:
  int filling_ = 0;  // the newest filling; an older one stops writing the cells
};

}  // namespace game
