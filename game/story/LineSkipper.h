#pragma once
// Watches the lines the story screen shows whole: each goes into the history and is marked read
// on this device. With the skip toggle on, lines read before go by at once (each still shown for
// a frame), and skipping stops at the first unread line, at a question and at the episode's
// last line; holding Ctrl skips every line while it is held, with the same stops. Skipping
// waits while anything covers the story (a menu, a panel, a popup). Transcript: `skip on|off`.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/story/ReadLines.h"

namespace engine {
class Object;
class Toggle;
struct Sprite;
}  // namespace engine

namespace game {

class GetScript;
class HistoryPanel;

class LineSkipper : public engine::Behaviour {
 public:
  static constexpr const char* kFileName = "readlines.json";

  engine::Ref<GetScript> script;
  engine::Ref<HistoryPanel> history;
  engine::Ref<engine::Toggle> skipBtn;
  engine::Ref<engine::Object> touchArea;  // the story's full-screen touch button
  std::shared_ptr<engine::Sprite> skip_on, skip_off;

  bool skipping() const { return skipping_; }
  // The skip toggle's listener.
  void SetSkipping(bool on);
  // The answer the player picked (the answer buttons' listener, before the script takes it).
  void NoteChoice(const std::string& answer);

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  void NoteShownLine();
  void SkipStep();
  void Stop();
  const std::string& Episode();

  std::optional<ReadLines> reads_;
  std::string episode_;  // the read-lines key, once the script is in
  int lastShown_ = -1;
  bool lastWasRead_ = false;  // whether lastShown_ had been read before it was shown this time
  bool skipping_ = false;
};

}  // namespace game
