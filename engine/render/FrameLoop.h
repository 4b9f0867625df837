#pragma once
// The desktop frame loop: events, one App step of the real time passed, then a sleep to the
// next frame (vsync paces frames that were drawn; the limiter paces those that were not, so
// an idle screen sleeps most of each frame). A window that has drawn nothing and waited for
// nothing for a while steps only when input arrives or every idleStepSeconds, so a screen
// waiting for the player costs next to no CPU while a touch still answers at once.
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
  double idleAfterSeconds = 1;       // quiet time before the loop idles; 0: never idle
  double idleStepSeconds = 0.1;      // longest sleep while idle (timers run this late at most)
};

// Runs until the window closes, the app asks to quit, or `stop` says so.
void RunFrameLoop(App& app, SdlRenderer& renderer, SdlInput& input,
                  const FrameLoopOptions& options = {});

}  // namespace engine
