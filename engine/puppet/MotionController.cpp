/*
 * Keeps at most one current clip per layer plus a short list of clips fading out, and turns them
 * into weighted writes to model parameters on each update. Starting a clip and stopping one both
 * retire the layer's current clip, so they share the same fade. An update first moves clip times
 * on and drops what has ended, then applies the rest, so weights match the new times. Nothing here
 * resets the model, so values blend over what its parameters already hold.
 */
#include "engine/puppet/MotionController.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/puppet/Model.h"

namespace engine::puppet {
namespace {

// Half a cosine wave, flat at both ends so a fade starts and stops gently: 0.25 gives about 0.15,
// 0.5 gives 0.5.
float Ease(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return 0.5f - 0.5f * std::cos(t * std::numbers::pi_v<float>);
}

bool ValidLayer(int layer) {
  return layer >= 0 && layer < MotionController::kMaxLayers;
}

}  // namespace

bool MotionController::Play(std::shared_ptr<const MotionClip> clip, int layer, Priority priority,
                            Loop loop, float speed) {
  if (!clip || !ValidLayer(layer) || priority == Priority::None) return false;
  if (!std::isfinite(speed) || speed < 0) return false;
  // An empty layer reports None, the lowest priority, and so accepts the request. The checks all
  // come before Retire, so a refusal leaves the layer as it was.
  if (priority < CurrentPriority(layer)) return false;
  Layer& target = layers_[layer];
  Retire(target);
  target.current = std::make_unique<Playing>();
  target.current->clip = std::move(clip);
  target.current->priority = priority;
  target.current->loop = loop == Loop::Yes;
  target.current->speed = speed;
  return true;
}

bool MotionController::Play(std::shared_ptr<const MotionClip> clip, int layer, Priority priority) {
  // The flag has to be read before the move below empties `clip`.
  Loop loop = clip && clip->loop ? Loop::Yes : Loop::No;
  return Play(std::move(clip), layer, priority, loop);
}

void MotionController::Stop(int layer) {
  if (ValidLayer(layer)) Retire(layers_[layer]);
}

void MotionController::StopAll() {
  for (auto& layer : layers_) Retire(layer);
}

Priority MotionController::CurrentPriority(int layer) const {
  if (!ValidLayer(layer) || !layers_[layer].current) return Priority::None;
  return layers_[layer].current->priority;
}

bool MotionController::IsFinished(int layer) const {
  return !ValidLayer(layer) || !layers_[layer].current;
}

std::shared_ptr<const MotionClip> MotionController::CurrentClip(int layer) const {
  if (!ValidLayer(layer) || !layers_[layer].current) return nullptr;
  return layers_[layer].current->clip;
}

float MotionController::CurrentTime(int layer) const {
  if (!ValidLayer(layer) || !layers_[layer].current) return 0;
  return layers_[layer].current->time;
}

void MotionController::Retire(Layer& layer) {
  if (!layer.current) return;
  Playing old = std::move(*layer.current);
  layer.current.reset();
  float fade = old.clip->fadeOut;
  if (fade <= 0) return;
  // The old clip keeps its own weight and is eased out over its fade-out time.
  old.fadeOutTotal = fade;
  old.fadeOutLeft = fade;
  // A few overlapping fades are plenty; drop the oldest beyond that.
  if (layer.fading.size() >= 3) layer.fading.erase(layer.fading.begin());
  layer.fading.push_back(std::move(old));
}

bool MotionController::Advance(Playing& playing, float dt) {
  float step = dt * playing.speed;
  playing.elapsed += step;
  playing.time += step;
  float duration = playing.clip->duration;
  if (!(duration > 0)) return false;
  if (playing.time < duration) return true;
  if (!playing.loop) return false;
  // Keeps the remainder even when a step spans several rounds: 4.5 in a clip of 2 seconds becomes
  // 0.5.
  playing.time = std::fmod(playing.time, duration);
  return true;
}

float MotionController::Weight(const Playing& playing) {
  const MotionClip& clip = *playing.clip;
  float weight = 1;
  if (clip.fadeIn > 0) weight *= Ease(playing.elapsed / clip.fadeIn);
  // Eases out towards the clip's own end: with duration 4 and fadeOut 1, time 3.5 gives Ease(0.5)
  // = 0.5.
  if (!playing.loop && clip.fadeOut > 0)
    weight *= Ease((clip.duration - playing.time) / clip.fadeOut);
  if (playing.fadeOutLeft >= 0) weight *= Ease(playing.fadeOutLeft / playing.fadeOutTotal);
  return weight;
}

void MotionController::Apply(const Playing& playing, float weight, Model& model) {
  if (weight <= 0) return;
  const ModelData& data = model.Data();
  for (const auto& curve : playing.clip->curves) {
    auto index = data.FindParameter(curve.parameter);
    if (index) model.SetParameterValue(*index, curve.curve.Evaluate(playing.time), weight);
  }
}

void MotionController::Update(float dt, Model& model) {
  // A bad step counts as zero, but the clips are still applied, so the pose is written again at
  // the same time.
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  for (auto& layer : layers_) {
    for (auto& old : layer.fading) {
      // Counts in unscaled seconds, unlike the clip time, so a clip stopped at speed 0 still fades
      // away.
      old.fadeOutLeft -= dt;
      if (old.fadeOutLeft > 0 && !Advance(old, dt)) old.fadeOutLeft = 0;
    }
    std::erase_if(layer.fading, [](const Playing& old) { return old.fadeOutLeft <= 0; });
    // Dropped without Retire: Weight has already applied any fade-out before the clip's end.
    if (layer.current && !Advance(*layer.current, dt)) layer.current.reset();

    for (const auto& old : layer.fading) Apply(old, Weight(old), model);
    if (layer.current) Apply(*layer.current, Weight(*layer.current), model);
  }
}

}  // namespace engine::puppet
