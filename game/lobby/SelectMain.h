#pragma once
// The main screen's selection panel: the five character puppets (one shown at a time), the
// character buttons, and the chosen route's episode list with its locks. An open episode
// starts; the first locked one starts the end of the last open one, where the next episode is
// opened; touching the puppet plays a motion.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/story/SeletBase.h"

namespace engine {
class Image;
class Object;
class Text;
}  // namespace engine

namespace game {

class TableContent;

// The selection panel's widgets, made by the scene builder.
struct SelectWidgets {
  engine::Ref<TableContent> slotObj;  // row template
  engine::Ref<engine::Object> slotParent;
  std::vector<engine::Ref<engine::Image>> charImgs;  // one per model
  engine::Ref<engine::Object> loadingObj;
  engine::Ref<engine::Object> lastEpisodePop;
  engine::Ref<engine::Text> popupText;
};

class SelectMain : public SeletBase {
 public:
  std::string curEpisode = "0";
  std::string curChar = "1";
  std::string curStroy = "main";

  void Attach(SelectWidgets widgets) { ui_ = std::move(widgets); }
  void ClickChange(int num);
  engine::Task<> SelectCharacter(int num);
  engine::Task<> GetContents(std::string story, std::string ch);
  void GoStory(const std::string& story, const std::string& ch, const std::string& episode);
  void OpenEndPopup(const std::string& episode);
  void GoEndEpisode();
  void PlayMotion(const std::string& motionFile);
  void PlayBackMotion();

 protected:
  void Work() override;

 private:
  SelectWidgets ui_;
  int listRequest_ = 0;  // the newest list request; older replies are dropped
};

}  // namespace game
