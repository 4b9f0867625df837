#pragma once
// The velmora program: reads the settings, starts the embedded server when no game API base
// is configured, and plays in a window, offscreen for a screenshot, or headless with a
// transcript on `out`. Returns the exit code: 0 done, 1 could not start, 2 bad usage,
// 3 the --exit-on-scene scene did not open before the run ended.
#include <iosfwd>
#include <string>
#include <vector>

#include "app/XdgDirs.h"

namespace velmora {

int RunVelmora(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const Environment& env);

}  // namespace velmora
