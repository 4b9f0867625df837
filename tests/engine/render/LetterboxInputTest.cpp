// Window events reach the input state in canvas coordinates, through the letterbox.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/render/Letterbox.h"
#include "engine/render/SdlInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "tests/harness/Harness.h"

namespace engine {
namespace {

// SDL_Event is a union, so the position has to go into the member that belongs to the type: motion
// for moves, button for presses and releases.
SDL_Event Mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1, not as pixels. The id tells
// fingers apart; the default stands for the first one.
SDL_Event Finger(Uint32 type, float nx, float ny, SDL_FingerID id = 7) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = nx;
  e.tfinger.y = ny;
  return e;
}

// The modifiers stay 0; a test that needs Alt sets them on the returned event.
SDL_Event Key(Uint32 type, SDL_Keycode key) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  return e;
}

// The event holds a small fixed buffer. SDL_strlcpy cuts text that does not fit and always ends it
// with a zero.
SDL_Event TypedText(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, text, sizeof(e.text.text));
  return e;
}

// A point in the window and where it should land on the 720 x 1280 canvas. Points on the bars give
// coordinates outside the canvas, such as -40.
struct PointerCase {
  int windowWidth, windowHeight;
  float windowX, windowY;
  float canvasX, canvasY;
};

// The scale is the smaller of width / 720 and height / 1280, and a canvas point is (window - bar)
// / scale. For 1000 x 1280 the scale is 1 and the bars are 140, so x 240 becomes 100. For 720 x
// 2000 the bars are 360, so y 410 becomes 50.
TEST(LetterboxInput, MousePressesLandOnTheCanvasThroughTheBars) {
  const std::vector<PointerCase> cases = {
      {720, 1280, 360, 640, 360, 640},         // exact fit
      {360, 640, 180, 320, 360, 640},          // half size
      {360, 640, 0, 0, 0, 0},                  //
      {1920, 1080, 656, 0, 0, 0},              // wide: bars left and right, scale 0.84375
      {1920, 1080, 1263.5f, 1080, 720, 1280},  //
      {1000, 1280, 240, 200, 100, 200},        // 140 px bars at the sides
      {1000, 1280, 100, 200, -40, 200},        // on the left bar: outside the canvas
      {720, 2000, 50, 410, 50, 50},            // tall: 360 px bars above and below
      {1440, 2560, 720, 1280, 360, 640},       // double size
  };
  for (const auto& c : cases) {
    // A new harness and input for each case keep a press from carrying over into the next one.
    harness::Harness h;
    SdlInput input;
    Letterbox box = Letterbox::Fit(c.windowWidth, c.windowHeight);
    // The casts drop half pixels: 1263.5 is sent as 1263. The tolerance of one window pixel below
    // allows for this.
    input.Handle(
        Mouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(c.windowX), static_cast<int>(c.windowY)),
        h.app(), box);
    h.Step();
    const Input& in = h.app().input();
    SCOPED_TRACE(testing::Message() << c.windowWidth << "x" << c.windowHeight << " at " << c.windowX
                                    << "," << c.windowY);
    EXPECT_TRUE(in.pointerDown);
    EXPECT_TRUE(in.pointerHeld);
    // Mouse events carry whole window pixels: one pixel is 1/scale canvas units.
    EXPECT_NEAR(in.pointer.x, c.canvasX, 1 / box.scale);
    EXPECT_NEAR(in.pointer.y, c.canvasY, 1 / box.scale);

    input.Handle(Mouse(SDL_MOUSEBUTTONUP, static_cast<int>(c.windowX), static_cast<int>(c.windowY)),
                 h.app(), box);
    h.Step();
    EXPECT_TRUE(h.app().input().pointerUp);
    EXPECT_FALSE(h.app().input().pointerHeld);
  }
}

TEST(LetterboxInput, FirstFingerIsThePrimaryPointer) {
  harness::Harness h;
  SdlInput input;
  Letterbox box = Letterbox::Fit(1920, 1080);
  input.Handle(Finger(SDL_FINGERDOWN, 0.5f, 0.5f), h.app(), box);
  input.Handle(Finger(SDL_FINGERDOWN, 0.9f, 0.9f, 8), h.app(), box);  // a second finger: ignored
  h.Step();
  EXPECT_TRUE(h.app().input().pointerDown);
  // Half of 1920 is 960, and the left bar takes 656 whole pixels, which gives about 360.3. Fingers
  // are not rounded to pixels, so the tolerance can be tight.
  EXPECT_NEAR(h.app().input().pointer.x, (960 - 656) / 0.84375f, 0.01);
  EXPECT_NEAR(h.app().input().pointer.y, 640, 0.01);
  // Lifting the second finger must not end the press of the first.
  input.Handle(Finger(SDL_FINGERUP, 0.9f, 0.9f, 8), h.app(), box);
  h.Step();
  EXPECT_TRUE(h.app().input().pointerHeld);
  // The finger lifts at another height than it went down, and the pointer follows: 0.25 * 1080 /
  // 0.84375 = 320.
  input.Handle(Finger(SDL_FINGERUP, 0.5f, 0.25f), h.app(), box);
  h.Step();
  EXPECT_TRUE(h.app().input().pointerUp);
  EXPECT_NEAR(h.app().input().pointer.y, 320, 0.01);
}

TEST(LetterboxInput, EscapeAndAndroidBackAreTheBackKey) {
  for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
    harness::Harness h;
    SdlInput input;
    Letterbox box = Letterbox::Fit(720, 1280);
    input.Handle(Key(SDL_KEYDOWN, key), h.app(), box);
    h.Step();
    EXPECT_TRUE(h.app().input().backDown) << key;
    EXPECT_TRUE(h.app().input().backHeld) << key;
    // A second step without new events separates the two states: backDown lasts one frame,
    // backHeld lasts until the release.
    h.Step();
    EXPECT_FALSE(h.app().input().backDown) << key;
    EXPECT_TRUE(h.app().input().backHeld) << key;
    input.Handle(Key(SDL_KEYUP, key), h.app(), box);
    h.Step();
    EXPECT_TRUE(h.app().input().backUp) << key;
    EXPECT_FALSE(h.app().input().backHeld) << key;
  }
}

// A story-like screen: a full-screen touch area and a small menu button above it.
struct TouchScreen {
  // The menu and the name field are created after the touch area and so lie above it. The
  // listeners capture this, so the struct must stay where it is and outlive the clicks.
  explicit TouchScreen(App& app) {
    Object* root = app.CreateObject("Screen");
    root->AddComponent<RectTransform>().Stretch();
    Object* area = root->CreateChild("TouchArea");
    area->AddComponent<RectTransform>().Stretch();
    area->AddComponent<Image>().color = Color::Clear();
    area->AddComponent<Button>().onClick.AddListener([this] { ++touches; });
    Object* menu = root->CreateChild("Menu");
    menu->AddComponent<RectTransform>().Place({1, 0}, {-60, 60}, {100, 100});
    menu->AddComponent<Image>();
    menu->AddComponent<Button>().onClick.AddListener([this] { ++menuClicks; });
    Object* name = root->CreateChild("Name");
    name->AddComponent<RectTransform>().Place({0.5f, 0.9f}, {0, 0}, {400, 60});
    name->AddComponent<Image>();
    field = &name->AddComponent<InputField>();
  }
  int touches = 0, menuClicks = 0;
  // Owned by the App's object tree, so it is valid only as long as the harness lives.
  InputField* field;
};

// Press and release fall into separate frames, so the App sees each of them on its own, as with a
// real key.
void PressKey(harness::Harness& h, SdlInput& input, SDL_Keycode key) {
  Letterbox box = Letterbox::Fit(720, 1280);
  input.Handle(Key(SDL_KEYDOWN, key), h.app(), box);
  h.Step();
  input.Handle(Key(SDL_KEYUP, key), h.app(), box);
  h.Step();
}

// The key must reach the full-screen button exactly once, although the press spans two frames, and
// must not click the smaller menu button.
TEST(LetterboxInput, SpaceAndEnterTouchTheFullScreenTouchButton) {
  for (SDL_Keycode key : {SDLK_SPACE, SDLK_RETURN, SDLK_KP_ENTER}) {
    harness::Harness h;
    TouchScreen screen(h.app());
    SdlInput input;
    h.Step();
    PressKey(h, input, key);
    EXPECT_EQ(screen.touches, 1) << key;
    EXPECT_EQ(screen.menuClicks, 0) << key;
    PressKey(h, input, SDLK_a);  // other keys touch nothing
    EXPECT_EQ(screen.touches, 1) << key;
  }
}

// Each case takes away one condition for the keyboard touch: the button is covered, hidden or not
// interactable, or the keyboard belongs to a text field.
TEST(LetterboxInput, KeyboardTouchNeedsTheButtonShownOnTop) {
  enum class Cover { Popup, Hidden, NotInteractable, TypingInField };
  for (Cover cover : {Cover::Popup, Cover::Hidden, Cover::NotInteractable, Cover::TypingInField}) {
    harness::Harness h;
    TouchScreen screen(h.app());
    SdlInput input;
    Object* area = h.Find("Screen/TouchArea");
    switch (cover) {
      case Cover::Popup: {
        Object* popup = h.app().CreateObject("Popup");
        popup->AddComponent<Canvas>().sortingOrder = 10;
        // The popup covers only the middle 600 x 400 of the canvas, yet that is enough to block
        // the key.
        popup->AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0, 0}, {600, 400});
        popup->AddComponent<Image>();
        break;
      }
      case Cover::Hidden:
        area->SetActive(false);
        break;
      case Cover::NotInteractable:
        area->GetComponent<Button>()->interactable = false;
        break;
      case Cover::TypingInField:
        // The tap gives the field the focus. It lands on the field and not on the touch area
        // below, so touches is still 0.
        h.Tap("Screen/Name");
        break;
    }
    h.Step();
    PressKey(h, input, SDLK_SPACE);
    EXPECT_EQ(screen.touches, 0) << static_cast<int>(cover);
    if (cover == Cover::TypingInField) {
      // SDL sends typed text apart from key presses. The space key pressed above must therefore
      // have added nothing, and the field holds just this text, with its trailing space.
      input.Handle(TypedText("벨모라 "), h.app(), Letterbox::Fit(720, 1280));
      h.Step();
      EXPECT_EQ(screen.field->text(), "벨모라 ");
    }
  }
}

}  // namespace
TEST(LetterboxInput, ScreenKeysArriveAsInputKeysAndCtrlStaysHeldUntilItsRelease) {
  harness::Harness h;
  TouchScreen screen(h.app());
  SdlInput input;
  Letterbox box = Letterbox::Fit(720, 1280);
  h.Step();
  struct Case {
    SDL_Keycode key;
    Uint16 mod;
    InputKey expected;
  };
  // Several keys share one meaning: Alt+Enter equals F11, and the keypad's 5 equals the digit 5.
  // Each key is released and stepped before the next, so every check sees its own press.
  for (const Case& c :
       {Case{SDLK_F11, 0, InputKey::FullScreen}, Case{SDLK_RETURN, KMOD_LALT, InputKey::FullScreen},
        Case{SDLK_PAGEUP, 0, InputKey::PageUp}, Case{SDLK_a, 0, InputKey::A},
        Case{SDLK_s, 0, InputKey::S}, Case{SDLK_3, 0, InputKey::Digit3},
        Case{SDLK_KP_5, 0, InputKey::Digit5}}) {
    SDL_Event down = Key(SDL_KEYDOWN, c.key);
    down.key.keysym.mod = c.mod;
    input.Handle(down, h.app(), box);
    h.Step();
    EXPECT_TRUE(h.app().input().Pressed(c.expected)) << c.key;
    input.Handle(Key(SDL_KEYUP, c.key), h.app(), box);
    h.Step();
  }
  // Enter without Alt would have touched the full-screen button.
  EXPECT_EQ(screen.touches, 0);  // Alt+Enter is the full-screen key, not a touch

  input.Handle(Key(SDL_KEYDOWN, SDLK_LCTRL), h.app(), box);
  // No further events arrive during these frames, so Ctrl must stay held without key repeats.
  h.Frames(3);
  EXPECT_TRUE(h.app().input().Held(InputKey::Ctrl));
  input.Handle(Key(SDL_KEYUP, SDLK_LCTRL), h.app(), box);
  h.Step();
  EXPECT_FALSE(h.app().input().Held(InputKey::Ctrl));

  h.Tap("Screen/Name");  // typing: letters and digits are text, not keys
  // The same key gave InputKey::A in the loop above; only the focus is different now.
  input.Handle(Key(SDL_KEYDOWN, SDLK_a), h.app(), box);
  h.Step();
  EXPECT_FALSE(h.app().input().Pressed(InputKey::A));
}

}  // namespace engine
