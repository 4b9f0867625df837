#pragma once
// The velmora program: reads the settings, starts the embedded server when no game API base
// is configured, and plays in a window, offscreen for a screenshot, or headless with a
// transcript on `out`. Returns the exit code: 0 done, 1 could not start, 2 bad usage,
// 3 the --exit-on-scene scene did not open before the run ended.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/XdgDirs.h"

namespace engine {
class App;
}

namespace velmora {

inline constexpr double kScriptedFrame = 1.0 / 60;
// One frame of a scripted run: a step of 1/60 s, then, while a request is in flight, steps of
// no time until it is answered (or `done`), so the run's game time does not depend on the
// network.
void StepScriptedFrame(engine::App& app, const std::function<bool()>& done);

int RunVelmora(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const Environment& env);

}  // namespace velmora
