#pragma once
// The desktop frame loop: events, one App step of the real time passed, then a sleep to the
// next frame (vsync paces frames that were drawn; the limiter paces those that were not, so
// an idle screen sleeps most of each frame).
#include <functional>

namespace engine {

class App;
class SdlRenderer;
class SdlInput;

struct FrameLoopOptions {
  double framesPerSecond = 60;
  double maxStepSeconds = 0.1;       // a longer stall is not caught up at once
  std::function<bool()> stop;        // checked once per frame; true ends the loop
  std::function<void()> beforeStep;  // queues scripted input before each step
};

// Runs until the window closes, the app asks to quit, or `stop` says so.
void RunFrameLoop(App& app, SdlRenderer& renderer, SdlInput& input,
                  const FrameLoopOptions& options = {});

}  // namespace engine
