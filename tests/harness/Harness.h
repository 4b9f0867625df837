#pragma once
// Drives a headless App the way a player would, on a manual clock: steps frames, waits for
// the network with game and real time frozen, clicks and taps widgets by path, presses the
// back key and reads what the screen shows.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/App.h"

namespace harness {

class Harness {
 public:
  struct Options {
    std::filesystem::path dataDir;  // empty: a fresh temporary folder, removed afterwards
  };
  Harness();
  explicit Harness(Options options);
  ~Harness();

  engine::App& app() { return *app_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }

  // One frame of dt seconds (default 1/60).
  void Step(double dt = 1.0 / 60);
  void Frames(int count, double dt = 1.0 / 60);
  // Steps until `seconds` of real time have passed, waiting for the network on the way.
  void Run(double seconds, double dt = 1.0 / 60);
  // Frames with time frozen until no request is in flight and nothing is left to resume.
  // False if the network was still busy after `timeoutSeconds` of wall-clock time.
  bool WaitForNetwork(double timeoutSeconds = 15);
  // Steps (waiting for the network) until the condition holds or `seconds` of game time pass.
  bool RunUntil(const std::function<bool()>& condition, double seconds = 30, double dt = 1.0 / 60);

  // "Root/child/..." from the top of the tree (inactive objects too).
  engine::Object* Find(const std::string& path) const;
  bool IsShown(const std::string& path) const;        // exists and is active in the hierarchy
  std::string TextOf(const std::string& path) const;  // a Text or InputField under the path

  // Invokes a shown, interactable Button or Toggle at the path (as a click would). False if
  // it is missing, hidden or not interactable.
  bool Click(const std::string& path);
  // A real pointer press and release at the centre of the object's rectangle (two frames);
  // whatever lies on top takes the touch.
  void Tap(const std::string& path);
  void TapAt(float x, float y);
  // A press at one canvas point, a move and the release at another (three frames).
  void Drag(float fromX, float fromY, float toX, float toY);
  void PressBack();
  void Type(const std::string& text);
  void PressKey(engine::InputKey key);  // pressed for one frame, released with the next
  void HoldKey(engine::InputKey key);   // down until ReleaseKey (one frame each)
  void ReleaseKey(engine::InputKey key);
  // Wheel notches (up positive) at the pointer, one frame. Only the screens' own wheel
  // handling sees it; lists scroll by ScrollBy.
  void Wheel(float notches);

 private:
  std::filesystem::path dataDir_;
  bool ownsDataDir_ = false;
  std::unique_ptr<engine::App> app_;
};

}  // namespace harness
