/*
 * Measures against a start point fixed once, at static initialisation: if the process had used 30
 * ms of CPU by then, a reading taken at once is about 30 ms.
 */
#include "engine/core/ProcessClock.h"

#include <time.h>

#include <chrono>

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point EstimatedStart() {
  timespec used{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
  return Clock::now() - std::chrono::seconds(used.tv_sec) - std::chrono::nanoseconds(used.tv_nsec);
}

const Clock::time_point gStart = EstimatedStart();

}  // namespace

double MillisecondsSinceProcessStart() {
  return std::chrono::duration<double, std::milli>(Clock::now() - gStart).count();
}

}  // namespace engine
