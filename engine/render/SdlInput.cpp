/*
 * Turns SDL events into input events queued on the App. Pump drains SDL's queue, answers window
 * and render events through the renderer, and passes the rest to Handle with the letterbox that
 * maps window points to canvas units. Handle reduces mouse, one finger and the touch keys to the
 * same pointer press, move and release events. The tracked finger, the held touch key and the
 * closed flag outlast a single Pump, so a release in a later frame still finds its press.
 */
#include "engine/render/SdlInput.h"

#include <SDL.h>

#include "engine/core/App.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/TouchButton.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

namespace {

constexpr float kWheelStep = 60;  // canvas units a wheel notch scrolls

std::optional<InputKey> EditingKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_BACKSPACE:
      return InputKey::Backspace;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return InputKey::Submit;
    case SDLK_DELETE:
      return InputKey::Delete;
    case SDLK_LEFT:
      return InputKey::Left;
    case SDLK_RIGHT:
      return InputKey::Right;
    case SDLK_HOME:
      return InputKey::Home;
    case SDLK_END:
      return InputKey::End;
    case SDLK_TAB:
      return InputKey::Tab;
    default:
      return std::nullopt;
  }
}

// The keys screens use for themselves; letters and digits only while no field takes text.
std::optional<InputKey> ScreenKey(const SDL_Keysym& keysym, bool typing) {
  const bool alt = (keysym.mod & KMOD_ALT) != 0;
  switch (keysym.sym) {
    case SDLK_F11:
      return InputKey::FullScreen;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      // Enter without Alt is no screen key; it yields nothing here and reaches EditingKey, which
      // makes it Submit.
      if (alt) return InputKey::FullScreen;
      return std::nullopt;
    case SDLK_PAGEUP:
      return InputKey::PageUp;
    case SDLK_PAGEDOWN:
      return InputKey::PageDown;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return InputKey::Ctrl;
    default:
      break;
  }
  // The keys above work even while a field has focus; those below would also be typed characters,
  // so they stop here.
  if (typing) return std::nullopt;
  switch (keysym.sym) {
    case SDLK_a:
      return InputKey::A;
    case SDLK_s:
      return InputKey::S;
    case SDLK_1:
    case SDLK_KP_1:
      return InputKey::Digit1;
    case SDLK_2:
    case SDLK_KP_2:
      return InputKey::Digit2;
    case SDLK_3:
    case SDLK_KP_3:
      return InputKey::Digit3;
    case SDLK_4:
    case SDLK_KP_4:
      return InputKey::Digit4;
    case SDLK_5:
    case SDLK_KP_5:
      return InputKey::Digit5;
    default:
      return std::nullopt;
  }
}

InputEvent KeyEvent(InputEvent::Kind kind, InputKey key) {
  InputEvent e;
  e.kind = kind;
  e.key = key;
  return e;
}

bool IsBackKey(SDL_Keycode key) {
  return key == SDLK_ESCAPE || key == SDLK_AC_BACK;
}

// Keys that can stand in for a pointer press on the button FindTouchButton picks.
bool IsTouchKey(SDL_Keycode key) {
  return key == SDLK_SPACE || key == SDLK_RETURN || key == SDLK_KP_ENTER;
}

InputEvent Pointer(InputEvent::Kind kind, PointerPosition p) {
  InputEvent e;
  e.kind = kind;
  e.position = p;
  return e;
}

}  // namespace

// Returns false once a quit event has been seen; events queued behind the quit are still handled
// before it returns.
bool SdlInput::Pump(App& app, SdlRenderer& renderer) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_WINDOWEVENT) {
      switch (event.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
          renderer.Expose();
          break;
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          renderer.Invalidate();
          break;
        default:
          break;
      }
      continue;
    }
    // SDL sends these when render target contents, or after a device reset the textures
    // themselves, are lost.
    if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) {
      renderer.Invalidate();
      continue;
    }
    // The letterbox is asked for again with each event, since a resize earlier in the same queue
    // may have changed the mapping.
    Handle(event, app, renderer.EventLetterbox(app));
  }
  return !closed_;
}

void SdlInput::Handle(const SDL_Event& event, App& app, const Letterbox& box) {
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;  // a finger, handled as one
      app.QueueInput(Pointer(
          InputEvent::Kind::PointerMove,
          box.ToCanvas(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y))));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      app.QueueInput(Pointer(
          event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerPress
                                            : InputEvent::Kind::PointerRelease,
          box.ToCanvas(static_cast<float>(event.button.x), static_cast<float>(event.button.y))));
      break;
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
      // The app's pointer is already in canvas units, so it needs no ToCanvas before the raycast.
      const PointerPosition p = app.input().pointer;
      Object* hit = EventSystem::Raycast(app, p.x, p.y);
      if (ScrollRect* list = hit ? hit->GetComponentInParent<ScrollRect>() : nullptr) {
        // One notch up (preciseY 1) gives dy = 60, or -60 when SDL reports the direction as
        // flipped. The horizontal sign is the opposite of SDL's.
        float dy = event.wheel.preciseY * kWheelStep, dx = -event.wheel.preciseX * kWheelStep;
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dx = -dx, dy = -dy;
        list->ScrollBy(dx, dy);
      }
      // Queued whether or not a list was scrolled above. Here position.y carries the signed notch
      // count, not a coordinate.
      InputEvent e;
      e.kind = InputEvent::Kind::Wheel;
      e.position.y = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.preciseY
                                                                     : event.wheel.preciseY;
      app.QueueInput(e);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives finger positions as fractions of the window, so they are scaled to window units
      // first: x = 0.5 in a 1920 wide window is 960.
      PointerPosition p =
          box.ToCanvas(event.tfinger.x * box.windowWidth, event.tfinger.y * box.windowHeight);
      std::int64_t id = event.tfinger.fingerId;
      // The first finger down owns the pointer until it lifts. Another finger's events match
      // neither branch and are dropped, so presses and releases stay paired.
      if (event.type == SDL_FINGERDOWN && !finger_) {
        finger_ = id;
        app.QueueInput(Pointer(InputEvent::Kind::PointerPress, p));
      } else if (finger_ == id) {
        bool up = event.type == SDL_FINGERUP;
        app.QueueInput(
            Pointer(up ? InputEvent::Kind::PointerRelease : InputEvent::Kind::PointerMove, p));
        if (up) finger_.reset();
      }
      break;
    }
    case SDL_KEYDOWN: {
      SDL_Keycode key = event.key.keysym.sym;
      if (IsBackKey(key)) {
        // Holding the key down repeats SDL_KEYDOWN, but only the first one counts as a press.
        if (!event.key.repeat) app.QueueInput({InputEvent::Kind::BackPress});
        break;
      }
      const bool typing = AnyInputFieldFocused(app);
      if (auto screen = ScreenKey(event.key.keysym, typing)) {
        // Alt+Enter is the full-screen key only: no submit, no touch.
        if (*screen == InputKey::FullScreen && event.key.repeat) break;
        app.QueueInput(KeyEvent(InputEvent::Kind::Key, *screen));
        if (*screen == InputKey::FullScreen) break;
      }
      // Outside a field, plain Enter queues Submit here and may also press a button below.
      if (auto editing = EditingKey(key)) app.QueueInput(KeyEvent(InputEvent::Kind::Key, *editing));
      // Space and Enter type or submit while a field has focus, so they press nothing then. While
      // one touch key is held a second is ignored, which leaves a single press to release.
      if (IsTouchKey(key) && !event.key.repeat && !touchKey_ && !typing) {
        if (auto target = FindTouchButton(app)) {
          touchKey_ = key;
          touchPoint_ = target->point;
          app.QueueInput(Pointer(InputEvent::Kind::PointerPress, touchPoint_));
        }
      }
      break;
    }
    case SDL_KEYUP: {
      SDL_Keycode key = event.key.keysym.sym;
      if (IsBackKey(key)) app.QueueInput({InputEvent::Kind::BackRelease});
      // Typing is passed as false so that a letter or digit pressed before a field took focus
      // still gets its release. Keys typed into a field therefore send releases that had no Key
      // press.
      if (auto screen = ScreenKey(event.key.keysym, false))
        app.QueueInput(KeyEvent(InputEvent::Kind::KeyRelease, *screen));
      if (auto editing = EditingKey(key))
        app.QueueInput(KeyEvent(InputEvent::Kind::KeyRelease, *editing));
      // The release goes to the remembered point whatever has focus by now, so the press is closed
      // where it began even if the button has moved or gone.
      if (touchKey_ && *touchKey_ == key) {
        touchKey_.reset();
        app.QueueInput(Pointer(InputEvent::Kind::PointerRelease, touchPoint_));
      }
      break;
    }
    case SDL_TEXTINPUT: {
      InputEvent e;
      e.kind = InputEvent::Kind::Text;
      e.text = event.text.text;
      app.QueueInput(e);
      break;
    }
    default:
      break;
  }
}

}  // namespace engine
