#pragma once
// Plays motion clips on layers. Each layer holds one clip with a priority; a request to play
// with a lower priority than the layer's current one is refused, an equal or higher one
// replaces it (the old clip fades out while the new one fades in). Layers are applied in
// ascending order, each blending over the result of the ones below.
#include <memory>
#include <vector>

#include "engine/puppet/MotionClip.h"

namespace engine::puppet {

class Model;

enum class Priority { None = 0, Idle = 1, Normal = 2, Force = 3 };
// Whether a clip starts again from the beginning when it ends.
enum class Loop { No, Yes };

class MotionController {
 public:
  static constexpr int kMaxLayers = 8;

  // Starts `clip` on `layer`, looping or not, at `speed` times real time. Returns false when
  // refused: no clip, a layer outside 0..kMaxLayers-1, priority None, a negative or non-finite
  // speed, or a lower priority than the layer's current one.
  bool Play(std::shared_ptr<const MotionClip> clip, int layer, Priority priority, Loop loop,
            float speed = 1);
  // The same, looping as the clip's own flag says.
  bool Play(std::shared_ptr<const MotionClip> clip, int layer, Priority priority);

  void Stop(int layer);
  void StopAll();

  // The priority of what plays on the layer; None once a non-looping clip has ended.
  Priority CurrentPriority(int layer = 0) const;
  // True when nothing plays on the layer.
  bool IsFinished(int layer = 0) const;
  // The clip playing on the layer, or null.
  std::shared_ptr<const MotionClip> CurrentClip(int layer = 0) const;
  // Seconds into the current clip (wrapped for a looping clip).
  float CurrentTime(int layer = 0) const;

  // Advances by `dt` seconds and writes the clips' values into the model's parameters.
  void Update(float dt, Model& model);

 private:
  struct Playing {
    std::shared_ptr<const MotionClip> clip;
    Priority priority = Priority::None;
    bool loop = false;
    float speed = 1;
    float time = 0;          // clip time, wraps when looping
    float elapsed = 0;       // clip time since start, never wraps (drives the fade-in)
    float fadeOutLeft = -1;  // >= 0 while fading out after being replaced or stopped
    float fadeOutTotal = 0;
  };
  struct Layer {
    std::unique_ptr<Playing> current;
    std::vector<Playing> fading;
  };

  static bool Advance(Playing& playing, float dt);
  static float Weight(const Playing& playing);
  static void Apply(const Playing& playing, float weight, Model& model);
  void Retire(Layer& layer);

  std::vector<Layer> layers_ = std::vector<Layer>(kMaxLayers);
};

}  // namespace engine::puppet
