/*
 * Paces the app in real time: each turn pumps input, runs one App step with the time since the
 * last, then sleeps to a moving deadline. A count of quiet frames switches it to waiting on SDL
 * events.
 */
#include "engine/render/FrameLoop.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/App.h"
#include "engine/render/SdlInput.h"
#include "engine/render/SdlRenderer.h"

namespace engine {

void RunFrameLoop(App& app, SdlRenderer& renderer, SdlInput& input,
                  const FrameLoopOptions& options) {
  using Clock = std::chrono::steady_clock;
  // At least 1 fps, so the division below never meets zero.
  const double fps = std::max(1.0, options.framesPerSecond);
  const auto frame =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
  // A count of frames: 60 fps and 1 s give 60, so the 61st quiet frame in a row is the first to
  // idle.
  const int idleAfter = static_cast<int>(fps * options.idleAfterSeconds);
  auto last = Clock::now();
  auto next = last;
  int quietFrames = 0;
  while (!app.QuitRequested()) {
    if (!input.Pump(app, renderer)) break;
    if (options.stop && options.stop()) break;
    auto now = Clock::now();
    double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    if (options.beforeStep) options.beforeStep();
    // After a 0.25 s stall the default limit steps only 0.1 s; the rest is dropped.
    app.Step(std::min(dt, options.maxStepSeconds));
    quietFrames = renderer.DrewLastFrame() || app.HasPendingWork() ? 0 : quietFrames + 1;
    // quietFrames is not reset by waking, so the loop keeps idling until a frame is drawn or work
    // is pending.
    if (renderer.window() && idleAfter > 0 && quietFrames > idleAfter) {
      // Idle: sleep until input arrives or the idle period ends, whichever is first.
      SDL_WaitEventTimeout(nullptr, static_cast<int>(options.idleStepSeconds * 1000));
      // The deadline restarts here, or the time spent waiting would count as lag.
      next = Clock::now();
      continue;
    }
    next += frame;
    now = Clock::now();
    // A lag of up to one frame is kept and made up by shorter sleeps.
    if (next < now - frame) next = now;  // fell behind: don't rush to catch up
    if (next > now) std::this_thread::sleep_until(next);
  }
}

}  // namespace engine
