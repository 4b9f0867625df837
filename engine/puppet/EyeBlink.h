#pragma once
// Automatic blinking: closes and opens the eye-open parameters now and then. The schedule is a
// fixed function of the time stepped in, so the same steps always blink at the same moments.
#include <string>
#include <vector>

namespace engine::puppet {

class Model;

class EyeBlink {
 public:
  struct Timing {
    float interval = 4.0f;  // mean seconds between blinks (each gap varies by up to 40 %)
    float closing = 0.10f;
    float closed = 0.05f;
    float opening = 0.15f;
  };

  EyeBlink() : EyeBlink({"ParamEyeLOpen", "ParamEyeROpen"}, Timing{}) {}
  EyeBlink(std::vector<std::string> parameters, Timing timing);

  bool enabled = true;

  // Openness now: 1 open, 0 shut.
  float Openness() const;
  // Seconds until the next blink starts (0 while one is in progress).
  float UntilNextBlink() const;

  // Advances by `dt` and multiplies the eye parameters by the openness.
  void Update(float dt, Model& model);

 private:
  float Gap(int blink) const;

  std::vector<std::string> parameters_;
  Timing timing_;
  int blink_ = 0;          // number of the next or current blink
  double blinkStart_ = 0;  // time at which it starts
  double time_ = 0;
};

}  // namespace engine::puppet
