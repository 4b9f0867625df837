#pragma once
#include <cstdint>

namespace engine {

// Frame timing. Game time is scaled by timeScale; real time is not.
struct Clock {
  static constexpr double kFixedDeltaTime = 0.02;

  double timeScale = 1.0;
  double deltaTime = 0;          // game seconds of this frame
  double unscaledDeltaTime = 0;  // real seconds of this frame
  double time = 0;               // game seconds since start
  double realTime = 0;           // real seconds since start
  double fixedTime = 0;          // game time reached by fixed steps
  std::uint64_t frameCount = 0;
};

}  // namespace engine
