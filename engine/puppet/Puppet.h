#pragma once
// A model together with the controllers that animate it, updated in the order the frame needs:
// defaults, motions, blinking, look-at. Game code then overrides parameters on `model` and the
// renderer draws `model.Evaluate()`.
#include <memory>

#include "engine/puppet/EyeBlink.h"
#include "engine/puppet/LookAt.h"
#include "engine/puppet/Model.h"
#include "engine/puppet/MotionController.h"

namespace engine::puppet {

class Puppet {
 public:
  explicit Puppet(std::shared_ptr<const ModelData> data) : model(std::move(data)) {}

  void Update(float dt) {
    model.RestoreDefaults();
    motions.Update(dt, model);
    blink.Update(dt, model);
    lookAt.Update(dt, model);
  }

  Model model;
  MotionController motions;
  EyeBlink blink;
  LookAt lookAt;
};

}  // namespace engine::puppet
