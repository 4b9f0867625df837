#pragma once
// Turns the head, body and eyes toward a target point. The target is in -1..1 on both axes:
// x to the right, y upwards, (0, 0) straight ahead. The controller follows the target smoothly
// and adds `factor * position` to each bound parameter on top of the animation.
#include <string>
#include <vector>

namespace engine::puppet {

class Model;

class LookAt {
 public:
  struct Binding {
    std::string parameter;
    float xFactor = 0;
    float yFactor = 0;
    float xyFactor = 0;  // times x * y: tilts the head when looking to a corner
  };

  // Angles X/Y/Z of the head (degrees), the body angle and the eye balls.
  static std::vector<Binding> DefaultBindings();

  LookAt() : LookAt(DefaultBindings()) {}
  explicit LookAt(std::vector<Binding> bindings) : bindings_(std::move(bindings)) {}

  // Clamped to -1..1; non-finite values count as 0.
  void SetTarget(float x, float y);
  // Back to straight ahead; the model turns back smoothly.
  void ResetTarget() { SetTarget(0, 0); }

  // How quickly the model follows: the remaining distance shrinks by e every 1/rate seconds.
  void SetRate(float perSecond);

  float TargetX() const { return targetX_; }
  float TargetY() const { return targetY_; }
  // Where the model looks now.
  float X() const { return x_; }
  float Y() const { return y_; }

  void Update(float dt, Model& model);

 private:
  std::vector<Binding> bindings_;
  float targetX_ = 0, targetY_ = 0;
  float x_ = 0, y_ = 0;
  float rate_ = 6;
};

}  // namespace engine::puppet
