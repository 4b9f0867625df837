#include "engine/render/FrameLoop.h"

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
  const auto frame = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(1.0 / std::max(1.0, options.framesPerSecond)));
  auto last = Clock::now();
  auto next = last;
  while (!app.QuitRequested()) {
    if (!input.Pump(app, renderer)) break;
    if (options.stop && options.stop()) break;
    auto now = Clock::now();
    double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    if (options.beforeStep) options.beforeStep();
    app.Step(std::min(dt, options.maxStepSeconds));
    next += frame;
    now = Clock::now();
    if (next < now - frame) next = now;  // fell behind: don't rush to catch up
    if (next > now) std::this_thread::sleep_until(next);
  }
}

}  // namespace engine
