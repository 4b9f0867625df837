/*
 * Turns snapshots of the stage into transcript lines by comparing each with the previous one,
 * while costume orders wait by slot until the next Write.
 */
#include "game/story/StageTranscript.h"

#include "engine/core/Transcript.h"

namespace game {

void StageTranscript::NoteCostume(int slot, const std::string& payload) {
  costumes_[slot] = payload;
}

void StageTranscript::Write(engine::Transcript& transcript, const StageView& now) {
  // A background that goes empty writes nothing but still becomes the baseline, so the same
  // picture coming back is written again.
  if (now.background != said_.background && !now.background.empty())
    transcript.Write(now.illustration ? "illustration" : "background", now.background);
  if (now.image != said_.image) {
    if (!said_.image.empty() && now.image.empty()) transcript.Write("image-off", said_.image);
    if (!now.image.empty()) transcript.Write("image", now.image);
  }
  if (now.puppet != said_.puppet || now.motion != said_.motion) {
    if (!said_.puppet.empty() && now.puppet.empty()) transcript.Write("puppet-off", said_.puppet);
    if (!now.puppet.empty()) transcript.Write("puppet", now.puppet + " " + now.motion);
  }
  // The map hands the costumes out in ascending slot order.
  for (const auto& [slot, payload] : costumes_) transcript.Write("costume", payload);
  costumes_.clear();
  said_ = now;
}

}  // namespace game
