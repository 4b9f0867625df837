#pragma once
// The widgets of the settings panel that SettingManager fills, reads and colours: filled once by
// the panel's builder. Plain references; the panel owns the widgets.
#include <array>

#include "engine/core/Ref.h"

namespace engine {
class Button;
class Image;
class InputField;
class Object;
class Slider;
class Text;
}  // namespace engine

namespace game {

struct SettingWidgets {
  // The name row (its placeholder shows the current name), the uid and the version.
  engine::Ref<engine::InputField> Username;
  engine::Ref<engine::Button> changeNameBtn;
  engine::Ref<engine::Text> uid, version;

  // The name change's confirmation and its OK button.
  engine::Ref<engine::Object> username_popup;
  engine::Ref<engine::Button> usernameOkBtn;

  engine::Ref<engine::Slider> backvolslider, effectvolslider;
  // The text speed buttons' pictures: slow, normal, fast.
  std::array<engine::Ref<engine::Image>, 3> speedBtnImgs;

  // The language list: the panel, the template of one button, where the buttons are made.
  engine::Ref<engine::Object> langPanel, langObj, langGenPos;
};

}  // namespace game
