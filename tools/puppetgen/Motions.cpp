/*
 * Turns a character's look into motion clips stored as JSON. Each clip function returns a Clip,
 * whose curves hold (seconds, value) keys per parameter; ToJson converts it, and the two public
 * functions gather the results under the clip names. The look's energy changes head and body
 * curves alone, through Scaled, while eyes, brows, mouth and cheeks move alike for all characters.
 * Wave supplies the repeated movements of the laugh.
 */
#include "tools/puppetgen/Motions.h"

#include <cmath>
#include <utility>
#include <vector>

namespace puppetgen {
namespace {

using Keys = std::vector<std::pair<float, float>>;

struct Clip {
  float duration;
  bool loop;
  float fadeIn, fadeOut;
  std::vector<std::pair<std::string, Keys>> curves;
};

double Round(float v) {
  // Works in double because 0.36f is slightly off 0.36 once widened; after rounding it is written
  // as a plain 0.36.
  return std::round(static_cast<double>(v) * 1000) / 1000;
}

nlohmann::json ToJson(const Clip& clip) {
  // Starting from array() keeps an empty list as [], where a default json value would be written
  // as null.
  auto curves = nlohmann::json::array();
  for (const auto& [parameter, keys] : clip.curves) {
    auto list = nlohmann::json::array();
    for (auto [t, v] : keys) list.push_back({Round(t), Round(v)});
    curves.push_back({{"parameter", parameter}, {"keys", list}});
  }
  return {{"format", 1},           {"duration", clip.duration}, {"loop", clip.loop},
          {"fadeIn", clip.fadeIn}, {"fadeOut", clip.fadeOut},   {"curves", curves}};
}

// Scales the values of a curve (the liveliness of a character).
Keys Scaled(Keys keys, float factor) {
  // Times stay as they are. Curves that rest at 0 still start and end there; the eye-open curves
  // rest at 1 and so are not scaled, since a factor of 0.5 would leave the eyes half shut.
  for (auto& key : keys) key.second *= factor;
  return keys;
}

// A wave between `low` and `high` every `period` seconds from `from` to `to`, settling at `rest`.
Keys Wave(float from, float to, float period, float low, float high, float rest) {
  Keys keys = {{0, rest}};
  if (from > 0) keys.push_back({from, rest});
  bool up = true;
  // Keys lie half a period apart and begin with `high`. The laugh's mouth, from 0.1 to 2.2 with
  // period 0.36, gets 0.95 at 0.28, 0.35 at 0.46 and so on until 2.08, then rests at 2.2. `period`
  // must be above 0, or `t` would never reach `to`.
  for (float t = from + period / 2; t < to; t += period / 2, up = !up)
    keys.push_back({t, up ? high : low});
  keys.push_back({to, rest});
  return keys;
}

Clip Idle(float energy) {
  // Each curve begins and ends at 0, so the loop joins without a jump. Breath is not scaled and
  // stays within 0 to 1 whatever the energy.
  return {4.0f,
          true,
          0.5f,
          0.5f,
          {{"ParamBreath", {{0, 0}, {2, 1}, {4, 0}}},
           {"ParamAngleX", Scaled({{0, 0}, {1, 3}, {3, -3}, {4, 0}}, energy)},
           {"ParamAngleZ", Scaled({{0, 0}, {2, 2.5f}, {4, 0}}, energy)},
           {"ParamBodyAngleX", Scaled({{0, 0}, {2, 1.5f}, {4, 0}}, energy)}}};
}

// `depth` scales the head's dips and `energy` just the lean of the body.
Clip Nod(float energy, float depth) {
  return {1.6f,
          false,
          0.2f,
          0.3f,
          {{"ParamAngleY",
            Scaled({{0, 0}, {0.25f, -16}, {0.5f, 4}, {0.8f, -12}, {1.1f, 2}, {1.6f, 0}}, depth)},
           {"ParamBodyAngleX", Scaled({{0, 0}, {0.4f, 2}, {1.6f, 0}}, energy)},
           {"ParamEyeSmile", {{0, 0}, {0.3f, 0.45f}, {1.2f, 0.45f}, {1.6f, 0}}},
           {"ParamMouthOpenY", {{0, 0}, {0.3f, 0.25f}, {0.6f, 0}}}}};
}

Clip Surprise(float energy) {
  return {2.0f,
          false,
          0.1f,
          0.4f,
          {{"ParamEyeLOpen", {{0, 1}, {0.15f, 1.2f}, {1.6f, 1.2f}, {2, 1}}},
           {"ParamEyeROpen", {{0, 1}, {0.15f, 1.2f}, {1.6f, 1.2f}, {2, 1}}},
           {"ParamBrowY", {{0, 0}, {0.15f, 1}, {1.6f, 1}, {2, 0}}},
           {"ParamMouthOpenY", {{0, 0}, {0.15f, 0.8f}, {1.4f, 0.6f}, {2, 0}}},
           {"ParamAngleY", Scaled({{0, 0}, {0.15f, 9}, {2, 0}}, energy)},
           {"ParamBodyAngleX", Scaled({{0, 0}, {0.15f, -3}, {2, 0}}, energy)}}};
}

// Mouth and breath share start and period, so they rise and fall together until the mouth settles
// at 2.2.
Clip Laugh(float energy) {
  return {2.4f,
          false,
          0.2f,
          0.3f,
          {{"ParamEyeSmile", {{0, 0}, {0.2f, 1}, {2.1f, 1}, {2.4f, 0}}},
           {"ParamMouthOpenY", Wave(0.1f, 2.2f, 0.36f, 0.35f, 0.95f, 0)},
           {"ParamCheek", {{0, 0.25f}, {0.3f, 1}, {2.1f, 1}, {2.4f, 0.25f}}},
           {"ParamAngleZ", Scaled(Wave(0.1f, 2.3f, 0.8f, -4, 6, 0), energy)},
           {"ParamAngleY", Scaled({{0, 0}, {0.3f, 8}, {2.4f, 0}}, energy)},
           {"ParamBreath", Wave(0.1f, 2.3f, 0.36f, 0, 1, 0)}}};
}

Clip Shake(float energy) {
  return {
      2.0f,
      false,
      0.15f,
      0.3f,
      {{"ParamAngleX",
        Scaled({{0, 0}, {0.25f, -16}, {0.55f, 16}, {0.85f, -14}, {1.15f, 10}, {1.5f, 0}}, energy)},
       {"ParamBrowForm", {{0, 0}, {0.3f, -0.8f}, {1.7f, -0.8f}, {2, 0}}},
       {"ParamEyeBallY", {{0, 0}, {0.3f, -0.4f}, {1.7f, -0.4f}, {2, 0}}},
       {"ParamEyeLOpen", {{0, 1}, {0.3f, 0.8f}, {1.7f, 0.8f}, {2, 1}}},
       {"ParamEyeROpen", {{0, 1}, {0.3f, 0.8f}, {1.7f, 0.8f}, {2, 1}}}}};
}

Clip Shy(float energy) {
  return {2.6f,
          false,
          0.3f,
          0.4f,
          {{"ParamAngleX", Scaled({{0, 0}, {0.5f, -18}, {2.1f, -16}, {2.6f, 0}}, energy)},
           {"ParamAngleY", {{0, 0}, {0.5f, -10}, {2.1f, -8}, {2.6f, 0}}},
           {"ParamEyeBallX",
            {{0, 0}, {0.4f, 0.7f}, {1.4f, 0.7f}, {1.7f, -0.2f}, {2.2f, 0.6f}, {2.6f, 0}}},
           {"ParamEyeBallY", {{0, 0}, {0.4f, -0.5f}, {2.2f, -0.5f}, {2.6f, 0}}},
           {"ParamCheek", {{0, 0.25f}, {0.5f, 1}, {2.2f, 1}, {2.6f, 0.25f}}},
           {"ParamEyeLOpen", {{0, 1}, {0.5f, 0.7f}, {2.2f, 0.7f}, {2.6f, 1}}},
           {"ParamEyeROpen", {{0, 1}, {0.5f, 0.7f}, {2.2f, 0.7f}, {2.6f, 1}}},
           {"ParamBrowForm", {{0, 0}, {0.5f, -0.5f}, {2.2f, -0.5f}, {2.6f, 0}}}}};
}

float Energy(const Look& look) {
  return look.energy;
}

}  // namespace

std::map<std::string, nlohmann::json> CharacterMotions(const Look& look) {
  float e = Energy(look);
  return {{"1", ToJson(Idle(e))},  {"2", ToJson(Nod(e, 1))}, {"3", ToJson(Surprise(e))},
          {"4", ToJson(Laugh(e))}, {"5", ToJson(Shake(e))},  {"6", ToJson(Shy(e))}};
}

std::map<std::string, nlohmann::json> BuiltInMotions(const Look& look) {
  float e = Energy(look);
  Clip bow = Nod(e, 1.6f);
  // Depth 1.6 takes the first dip from -16 to -25.6. The curves are back at rest by 1.6 s, so the
  // longer duration adds 0.4 s without new keys.
  bow.duration = 2.0f;
  return {{"W/1", ToJson(Idle(e))},
          {"W/2", ToJson(bow)},
          {"W/3", ToJson(Surprise(e))},
          {"W/4", ToJson(Laugh(e))}};
}

}  // namespace puppetgen
