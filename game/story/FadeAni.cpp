/*
 * Fades an image by moving its opacity between start and end, one step per frame. Both directions
 * share isPlaying, which turns further requests away until the running task ends or the object is
 * disabled.
 */
#include "game/story/FadeAni.h"

#include <algorithm>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace game {

void FadeAni::Awake() {
  if (!fadeImage) fadeImage = object().GetComponent<engine::Image>();
  if (!fadeobj) fadeobj = &object();
}

void FadeAni::StartFadeAnim() {
  engine::Log::Info("StartFadeAnim Start");
  if (isPlaying) return;
  StartTask(FadeIn());
}

void FadeAni::StartFadeOutAnim() {
  if (isPlaying) return;
  StartTask(FadeOut());
}

void FadeAni::OnDisable() {
  // Hiding the object stops its fade task; the next request must be able to start again.
  isPlaying = false;
}

engine::Task<> FadeAni::FadeIn() {
  isPlaying = true;
  // Only the opacity changes; red, green and blue are written back as they were at the start.
  engine::Color kept = fadeImage ? fadeImage->color : engine::Color::White();
  time = 0;
  float opacity = start;
  if (fadeImage) fadeImage->color = {kept.r, kept.g, kept.b, opacity};
  // Runs until the progress reaches 1, so a fade ends whatever start and end are.
  while (time < 1) {
    // With animTime 2 and a frame of 0.5 s, progress grows by 0.25, so opacity from 0 to 1 reaches
    // 0.25.
    time += static_cast<float>(app().clock().deltaTime) / animTime;
    opacity = start + (end - start) * std::clamp(time, 0.0f, 1.0f);
    if (fadeImage) fadeImage->color = {kept.r, kept.g, kept.b, opacity};
    co_await engine::NextFrame();
  }
  isPlaying = false;
}

engine::Task<> FadeAni::FadeOut() {
  isPlaying = true;
  if (fadeobj) fadeobj->SetActive(true);
  engine::Color kept = fadeImage ? fadeImage->color : engine::Color::White();
  time2 = 1;
  float opacity = end;
  while (time2 > 0) {
    time2 -= static_cast<float>(app().clock().deltaTime) / animTime;
    // The same formula as FadeIn, with progress falling from 1 to 0.
    opacity = start + (end - start) * std::clamp(time2, 0.0f, 1.0f);
    if (fadeImage) fadeImage->color = {kept.r, kept.g, kept.b, opacity};
    co_await engine::NextFrame();
  }
  isPlaying = false;
  if (fadeobj) fadeobj->SetActive(false);
}

}  // namespace game
