/*
 * Ends the intro on whichever comes first, the clip's end event or a press inside its rectangle.
 * Both go through EndIntro, whose deactivated object is the signal that InitManager waits for.
 */
#include "game/startup/IntroVideo.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/media/VideoPlayer.h"
#include "engine/ui/RectTransform.h"

namespace game {

void IntroVideo::Awake() {
  // A player assigned beforehand is kept; otherwise the one on this object serves.
  if (!m_VideoPlayer) m_VideoPlayer = object().GetComponent<engine::VideoPlayer>();
  if (m_VideoPlayer) m_VideoPlayer->loopPointReached.AddListener(this, [this] { EndIntro(); });
}

void IntroVideo::Update() {
  // A touch on the clip ends it.
  const engine::Input& input = app().input();
  if (!input.pointerDown) return;
  engine::Rect r = engine::WorldRectOf(object());
  if (input.pointer.x >= r.x && input.pointer.x <= r.x + r.width && input.pointer.y >= r.y &&
      input.pointer.y <= r.y + r.height)
    EndIntro();
}

void IntroVideo::EndIntro() {
  // Makes a second call harmless, for example when the clip ends after a touch has already closed
  // it.
  if (!object().activeSelf()) return;
  engine::Log::Info("Intro End");
  if (m_VideoPlayer) m_VideoPlayer->Stop();
  object().SetActive(false);
}

}  // namespace game
