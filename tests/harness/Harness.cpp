/*
 * Runs an engine App frame by frame and turns test calls into frames and input events. Time
 * advances through Step alone; Run and RunUntil settle the network between steps with frames of
 * zero length, so replies are handled without game time passing. Tap, Drag and PressBack queue
 * real input events, one per frame, while Click calls the widget directly.
 */
#include "tests/harness/Harness.h"

#include <atomic>
#include <chrono>
#include <random>

#include "engine/net/HttpClient.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "tests/support/TempFolder.h"

namespace harness {

namespace {
std::filesystem::path FreshTempDir() {
  return test_support::MakeUniqueTempFolder("velmora-test");
}
}  // namespace

Harness::Harness() : Harness(Options{}) {}

Harness::Harness(Options options) {
  // The flag records who owns the folder: one made here is deleted by the destructor, one passed
  // in stays on disk.
  if (options.dataDir.empty()) {
    dataDir_ = FreshTempDir();
    ownsDataDir_ = true;
  } else {
    dataDir_ = options.dataDir;
    std::filesystem::create_directories(dataDir_);
  }
  app_ = std::make_unique<engine::App>(engine::App::Options{dataDir_});
  engine::EventSystem::Install(*app_);
}

Harness::~Harness() {
  // The app goes first, so nothing in it still uses the folder when it is deleted.
  app_.reset();
  if (ownsDataDir_) {
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }
}

void Harness::Step(double dt) {
  app_->Step(dt);
}

void Harness::Frames(int count, double dt) {
  for (int i = 0; i < count; ++i) Step(dt);
}

// The limit is wall-clock time because the app's clock stands still here. An idle app returns true
// even with a limit of 0, since the deadline is checked only after work was found pending.
bool Harness::WaitForNetwork(double timeoutSeconds) {
  auto deadline = std::chrono::steady_clock::now() +
                  std::chrono::milliseconds(static_cast<long>(timeoutSeconds * 1000));
  // A reply may start the next request: keep going until a frozen frame leaves nothing.
  for (;;) {
    if (!app_->HasPendingWork()) {
      Step(0);
      if (!app_->HasPendingWork()) return true;
    }
    if (std::chrono::steady_clock::now() > deadline) return false;
    // Waits on the client only while a request is in flight; other pending work just needs another
    // frame.
    if (app_->http().InFlight() > 0) app_->http().Wait(20);
    Step(0);
  }
}

void Harness::Run(double seconds, double dt) {
  // The small margin absorbs rounding: sixty steps of 1/60 may add up to slightly less than 1, and
  // without it Run(1) could take a 61st frame.
  double end = app_->clock().realTime + seconds - 1e-9;
  while (app_->clock().realTime < end) {
    WaitForNetwork();
    Step(dt);
  }
  WaitForNetwork();
}

// The condition is tested before the time limit, so one that comes true in the last frame still
// counts. It is tested again after the network wait, because a reply alone may fulfil it, and so
// it should have no side effects.
bool Harness::RunUntil(const std::function<bool()>& condition, double seconds, double dt) {
  double end = app_->clock().realTime + seconds;
  while (!condition()) {
    if (app_->clock().realTime >= end) return false;
    WaitForNetwork();
    if (condition()) return true;
    Step(dt);
  }
  return true;
}

engine::Object* Harness::Find(const std::string& path) const {
  return app_->FindObject(path);
}

bool Harness::IsShown(const std::string& path) const {
  engine::Object* o = Find(path);
  return o && o->ActiveInHierarchy();
}

// The input field is tried first, since it may hold Text objects of its own. A failed lookup
// returns a readable marker, so a failing comparison shows the path.
std::string Harness::TextOf(const std::string& path) const {
  engine::Object* o = Find(path);
  if (!o) return "<missing " + path + ">";
  if (auto* field = o->GetComponentInChildren<engine::InputField>(true)) return field->text();
  if (auto* text = o->GetComponentInChildren<engine::Text>(true)) return text->text;
  return "<no text at " + path + ">";
}

// Does not check what lies on top, so a covered button is still clicked; Tap covers that case.
bool Harness::Click(const std::string& path) {
  engine::Object* o = Find(path);
  if (!o || !o->ActiveInHierarchy()) return false;
  if (auto* button = o->GetComponent<engine::Button>()) return button->Click();
  if (auto* toggle = o->GetComponent<engine::Toggle>(); toggle && toggle->IsInteractable()) {
    toggle->OnPointerClick();
    return true;
  }
  return false;
}

void Harness::TapAt(float x, float y) {
  app_->QueueInput({engine::InputEvent::Kind::PointerPress, {x, y}});
  Step();
  app_->QueueInput({engine::InputEvent::Kind::PointerRelease, {x, y}});
  Step();
}

void Harness::Drag(float fromX, float fromY, float toX, float toY) {
  app_->QueueInput({engine::InputEvent::Kind::PointerPress, {fromX, fromY}});
  Step();
  app_->QueueInput({engine::InputEvent::Kind::PointerMove, {toX, toY}});
  Step();
  app_->QueueInput({engine::InputEvent::Kind::PointerRelease, {toX, toY}});
  Step();
}

// A missing object is passed over without a sign, so the test has to check the effect. For x 100
// and width 40 the tap lands at 120.
void Harness::Tap(const std::string& path) {
  engine::Object* o = Find(path);
  if (!o) return;
  engine::Rect r = engine::WorldRectOf(*o);
  TapAt(r.x + r.width / 2, r.y + r.height / 2);
}

void Harness::PressBack() {
  app_->QueueInput({engine::InputEvent::Kind::BackPress});
  Step();
  app_->QueueInput({engine::InputEvent::Kind::BackRelease});
  Step();
}

void Harness::Type(const std::string& text) {
  engine::InputEvent e{engine::InputEvent::Kind::Text};
  e.text = text;
  app_->QueueInput(e);
  Step();
}

void Harness::PressKey(engine::InputKey key) {
  engine::InputEvent e{engine::InputEvent::Kind::Key};
  e.key = key;
  app_->QueueInput(e);
  Step();
  // Unlike in ReleaseKey, no step follows, so the app still sees the key as down when this
  // returns.
  e.kind = engine::InputEvent::Kind::KeyRelease;
  app_->QueueInput(e);  // taken with the next frame
}

void Harness::HoldKey(engine::InputKey key) {
  engine::InputEvent e{engine::InputEvent::Kind::Key};
  e.key = key;
  app_->QueueInput(e);
  Step();
}

void Harness::ReleaseKey(engine::InputKey key) {
  engine::InputEvent e{engine::InputEvent::Kind::KeyRelease};
  e.key = key;
  app_->QueueInput(e);
  Step();
}

void Harness::Wheel(float notches) {
  engine::InputEvent e{engine::InputEvent::Kind::Wheel};
  e.position.y = notches;
  app_->QueueInput(e);
  Step();
}

}  // namespace harness
