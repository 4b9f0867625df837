#include "engine/render/WebFrameLoop.h"

#include <emscripten.h>

#include <algorithm>

#include "engine/core/App.h"
#include "engine/render/SdlInput.h"
#include "engine/render/SdlRenderer.h"

namespace engine {

namespace {

constexpr double kMaxStepSeconds = 0.1;  // a tab in the background is not caught up at once

struct BrowserLoop {
  App* app;
  SdlRenderer* renderer;
  SdlInput* input;
  double last = 0;  // milliseconds of the page clock; 0 before the first frame
};

void Frame(void* arg) {
  auto& loop = *static_cast<BrowserLoop*>(arg);
  loop.input->Pump(*loop.app, *loop.renderer);
  const double now = emscripten_get_now();
  const double dt = loop.last == 0 ? 0 : (now - loop.last) / 1000.0;
  loop.last = now;
  loop.app->Step(std::min(dt, kMaxStepSeconds));
}

}  // namespace

void RunBrowserFrameLoop(App& app, SdlRenderer& renderer, SdlInput& input) {
  // Lives as long as the page: the browser calls the loop until the tab closes.
  auto* loop = new BrowserLoop{&app, &renderer, &input};
  emscripten_set_main_loop_arg(Frame, loop, 0, 0);
}

}  // namespace engine
