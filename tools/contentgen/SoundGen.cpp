// Synthesized music loops and effect sounds: oscillators, envelopes and filtered noise.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/contentgen/SoundRecipe.h"

namespace contentgen {
namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
constexpr float kRate = static_cast<float>(kSampleRate);

// Xorshift generator whose whole state is one 32-bit word, so a given seed repeats the same
// sequence. The order of calls is part of the result: an extra draw anywhere shifts the values
// that follow it.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed * 2654435761u + 1) {}
  float Next() {  // -1..1
    state_ ^= state_ << 13, state_ ^= state_ >> 17, state_ ^= state_ << 5;
    // Dividing by 2^31 maps the 32-bit state to 0..2 before the shift down by one; a state of
    // 2147483648 gives 0.
    return static_cast<float>(state_) / 2147483648.0f - 1;
  }
  float Uniform(float lo, float hi) { return lo + (hi - lo) * (Next() + 1) / 2; }

 private:
  std::uint32_t state_;
};

// FNV-1a hash over the name, with the recipe's seed mixed into the starting value. A sound
// therefore renders the same on each build, and changing the seed gives a variation without
// renaming it.
std::uint32_t NameSeed(const SoundRecipe& recipe) {
  std::uint32_t h = 2166136261u ^ recipe.seed;
  for (unsigned char c : recipe.name) h = (h ^ c) * 16777619u;
  return h;
}

// One sample of a periodic wave. The triangle runs from 1 at p = 0 to -1 at p = 0.5 and back; the
// square stays at 0.6 to sit nearer the softer shapes. Unrecognised shapes fall through to a sine.
float Wave(const std::string& shape, float phase) {  // phase in cycles
  const float p = phase - std::floor(phase);
  if (shape == "square") return p < 0.5f ? 0.6f : -0.6f;
  if (shape == "triangle") return 4 * std::abs(p - 0.5f) - 1;
  if (shape == "bell") return std::sin(kTwoPi * p) * 0.7f + std::sin(kTwoPi * p * 2.76f) * 0.3f;
  return std::sin(kTwoPi * p);
}

// Adds a note: attack, then exponential decay or a sustain with release.
void AddNote(std::vector<float>& out, std::size_t start, float seconds, float freq, float level,
             const std::string& shape, bool sustained) {
  // The output must not be empty, since positions are taken modulo its size. Notes are added to
  // what is there, so overlapping voices mix.
  const std::size_t n = static_cast<std::size_t>(seconds * kRate);
  const float attack = sustained ? 0.08f : 0.005f;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t at = (start + i) % out.size();  // wraps: the loop stays seamless
    const float t = i / kRate;
    float env = std::min(1.0f, t / attack);
    if (sustained) {
      // Linear release over the last quarter second; a note shorter than that starts below full
      // level.
      env *= std::min(1.0f, (seconds - t) / 0.25f);
    } else {
      // The exponential never quite reaches zero, so the last 20 ms are also faded to avoid a
      // click. After half a second a pluck is down to about 3%, other shapes to about 17%.
      env *=
          std::exp(-t * (shape == "pluck" ? 7.0f : 3.5f)) * std::min(1.0f, (seconds - t) / 0.02f);
    }
    // Pluck is a triangle with a faster decay; Wave has no shape of that name.
    const std::string& s = shape == "pluck" ? std::string("triangle") : shape;
    out[at] += Wave(s, freq * t) * level * env;
  }
}

// Converts a scale degree to equal-tempered Hz. Degree 7 is step 0 one octave up, so twice the
// root; degree -1 is step 6 one octave down, which in major is 11 - 12 = -1 semitone.
float DegreeFreq(const SoundRecipe& recipe, int degree) {  // degree 0-based, may exceed 6
  static constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
  static constexpr int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
  // Subtracting 6 first makes the division round down for negative degrees, keeping step within
  // 0..6.
  const int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
  const int step = degree - octave * 7;
  const int semis = (recipe.minor ? kMinor : kMajor)[step] + 12 * octave;
  return recipe.root * std::pow(2.0f, semis / 12.0f);
}

void RenderMusic(const SoundRecipe& recipe, std::vector<float>& out, Noise& rng) {
  const float beat = 60.0f / recipe.tempo;
  // The beat is cut to whole samples and bar starts are multiples of it, so the buffer holds an
  // exact number of beats. At tempo 96 a beat is 0.625 s, or 13781 samples.
  const std::size_t beatSamples = static_cast<std::size_t>(beat * kRate);
  const int bars = std::max(1, recipe.bars);
  out.assign(beatSamples * recipe.beatsPerBar * bars, 0.0f);
  const std::vector<int> prog =
      recipe.progression.empty() ? std::vector<int>{1, 5, 6, 4} : recipe.progression;
  int melody = 7;  // the tonic an octave up
  for (int bar = 0; bar < bars; ++bar) {
    // Recipe degrees count from 1, DegreeFreq from 0. Values outside 1..7 are pulled to the
    // nearest end, and the progression restarts when the bars outnumber it.
    const int chord = std::clamp(prog[bar % prog.size()], 1, 7) - 1;
    const std::size_t barStart = static_cast<std::size_t>(bar) * recipe.beatsPerBar * beatSamples;
    const float barSeconds = beat * recipe.beatsPerBar;
    // Steps of two scale degrees stack a triad on the chord; the factor 0.5 puts it an octave
    // lower.
    for (int tone = 0; tone < 3; ++tone) {  // pad
      AddNote(out, barStart, barSeconds, DegreeFreq(recipe, chord + tone * 2) * 0.5f, 0.07f, "sine",
              true);
    }
    for (int b = 0; b < recipe.beatsPerBar; ++b) {  // bass on the beats
      // Strong beats play the chord's root an octave down, weak ones 1.5 times that frequency, a
      // fifth higher. Only four-beat bars have a second strong beat.
      const bool strong = b == 0 || (recipe.beatsPerBar == 4 && b == 2);
      const float f = DegreeFreq(recipe, chord - 7) * (strong ? 1.0f : 1.5f);
      AddNote(out, barStart + b * beatSamples, beat * 0.9f, f, strong ? 0.2f : 0.12f, "triangle",
              false);
    }
    // Melody: eighths and quarters that walk the scale and land on chord tones on the beat.
    float pos = 0;
    while (pos < recipe.beatsPerBar - 0.01f) {
      // A quarter is chosen about 40% of the time, and only if it fits in the bar; otherwise the
      // step is an eighth.
      const float len = rng.Next() > 0.2f && pos + 1 <= recipe.beatsPerBar ? 1.0f : 0.5f;
      if (pos == std::floor(pos)) {
        const int target = chord + 7 + 2 * static_cast<int>(rng.Uniform(0, 2.99f));
        // Moves one degree towards the chosen chord tone, then snaps to it if at most one degree
        // remains. From 7, a target of 9 is reached at once, while a target of 11 gives 8 for now.
        melody += (target > melody) - (target < melody);
        if (std::abs(target - melody) <= 1) melody = target;
      } else {
        melody += rng.Next() > 0 ? 1 : -1;
      }
      // Keeps the line in a narrow register, even when a high chord's target lies above 13.
      melody = std::clamp(melody, 4, 13);
      if (rng.Next() > -0.7f) {  // a few rests keep it breathing
        // Rests skip only the sound; the melody has already moved. Notes last 1.4 times their
        // slot, so they ring into the next one, and the final ones wrap to the loop's start.
        AddNote(out, barStart + static_cast<std::size_t>(pos * beatSamples), beat * len * 1.4f,
                DegreeFreq(recipe, melody), 0.16f, recipe.lead, false);
      }
      pos += len;
    }
    for (int b = 0; b < recipe.beatsPerBar; ++b) {  // percussion
      if (recipe.drums.empty()) break;
      const std::size_t at = barStart + b * beatSamples;
      // March kicks on each beat, waltz on the first, and other non-empty values on every second
      // beat. The hat sounds on all beats and draws from the shared generator, so turning drums on
      // also changes the melody from the second bar on.
      const bool kick = recipe.drums == "march"   ? true
                        : recipe.drums == "waltz" ? b == 0
                                                  : b % 2 == 0;
      const std::size_t len = static_cast<std::size_t>(0.12f * kRate);
      for (std::size_t i = 0; i < len; ++i) {
        const float t = i / kRate;
        float s = rng.Next() * 0.05f * std::exp(-t * 40);  // hat
        // The kick's pitch drops from about 140 Hz towards 60 Hz as it fades.
        if (kick)
          s += std::sin(kTwoPi * (60 + 80 * std::exp(-t * 30)) * t) * 0.3f * std::exp(-t * 18);
        out[(at + i) % out.size()] += s;
      }
    }
  }
}

void RenderEffect(const SoundRecipe& recipe, std::vector<float>& out, Noise& rng) {
  // The minimum length guarantees a non-empty buffer.
  out.assign(static_cast<std::size_t>(std::max(0.05f, recipe.length) * kRate), 0.0f);
  const std::size_t n = out.size();
  const std::string& k = recipe.kind;
  const auto pitch = [&](float fallback) { return recipe.pitch > 0 ? recipe.pitch : fallback; };
  // A decaying low tone with noise mixed in, running to the end of the buffer. A hit that starts
  // past the end adds nothing.
  const auto thump = [&](float at, float freq, float level, float decay) {
    const std::size_t start = static_cast<std::size_t>(at * kRate);
    for (std::size_t i = start; i < n; ++i) {
      const float t = (i - start) / kRate;
      out[i] +=
          (std::sin(kTwoPi * freq * t) * 0.8f + rng.Next() * 0.3f) * level * std::exp(-t * decay);
    }
  };
  float low = 0, low2 = 0;  // one-pole filters for noise sounds
  if (k == "knock") {
    for (float at : {0.0f, 0.22f, 0.44f}) thump(at, pitch(140), 1, 35);
  } else if (k == "steps") {
    // Stops early enough to leave the last step 0.1 s to sound: a length of 1 gives steps at 0,
    // 0.32 and 0.64 s.
    for (int i = 0; i * 0.32f < recipe.length - 0.1f; ++i) thump(i * 0.32f, pitch(90), 0.8f, 45);
  } else if (k == "punch") {
    thump(0, pitch(70), 1, 14);
    thump(0.01f, 180, 0.4f, 60);
  } else if (k == "tick") {
    for (int i = 0; i * 0.5f < recipe.length; ++i) {
      const std::size_t start = static_cast<std::size_t>(i * 0.5f * kRate);
      // 800 samples are about 36 ms, by when the tick has decayed to near silence.
      for (std::size_t j = start; j < std::min(n, start + 800); ++j) {
        const float t = (j - start) / kRate;
        out[j] += std::sin(kTwoPi * pitch(i % 2 ? 1800 : 2400) * t) * std::exp(-t * 120);
      }
    }
  } else if (k == "bell" || k == "clink" || k == "sparkle") {
    const int notes = k == "sparkle" ? 6 : k == "clink" ? 2 : 1;
    for (int i = 0; i < notes; ++i) {
      // Each factor of 1.26 is about a major third. Sparkle climbs 1320, 1663, 2096, 2641 Hz, then
      // restarts at 1320 for its last two notes.
      const float base = pitch(k == "bell"    ? 880
                               : k == "clink" ? 2600
                                              : 1320) *
                         std::pow(1.26f, i % 4);
      const std::size_t start =
          static_cast<std::size_t>(i * (k == "sparkle" ? 0.07f : 0.12f) * kRate);
      for (std::size_t j = start; j < n; ++j) {
        const float t = (j - start) / kRate;
        const float decay = k == "bell" ? 2.5f : 9;
        out[j] += (std::sin(kTwoPi * base * t) + 0.5f * std::sin(kTwoPi * base * 2.76f * t) +
                   0.25f * std::sin(kTwoPi * base * 5.4f * t)) *
                  std::exp(-t * decay) * 0.5f;
      }
    }
  } else if (k == "siren") {
    float phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const float t = i / kRate;
      const float f = pitch(700) + 250 * std::sin(kTwoPi * 0.8f * t);
      // Phase is accumulated because the frequency changes: multiplying the current frequency by t
      // would bend the sweep further as time passes.
      phase += f / kRate;
      out[i] = Wave("triangle", phase) * 0.6f;
    }
  } else if (k == "engine") {
    float phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const float t = i / kRate;
      phase += (pitch(45) + 8 * std::sin(kTwoPi * 0.7f * t)) / kRate;
      const float saw = 2 * (phase - std::floor(phase)) - 1;
      low += (rng.Next() - low) * 0.05f;
      out[i] = saw * 0.5f + low * 0.6f;
    }
  } else if (k == "birds") {
    for (int i = 0; i < 5; ++i) {
      const float at = rng.Uniform(0, recipe.length - 0.3f);
      const std::size_t start = static_cast<std::size_t>(at * kRate);
      float phase = 0;
      for (std::size_t j = start; j < std::min(n, start + static_cast<std::size_t>(0.18f * kRate));
           ++j) {
        const float t = (j - start) / kRate;
        phase += (pitch(3200) + 1500 * std::sin(kTwoPi * 14 * t)) / kRate;
        // The half-sine envelope is zero at both ends of the 0.18 s chirp, so it needs no separate
        // fade.
        out[j] += std::sin(kTwoPi * phase) * std::sin(std::numbers::pi_v<float> * t / 0.18f) * 0.6f;
      }
    }
  } else if (k == "water") {
    for (int i = 0; i < 9; ++i) {
      const std::size_t start =
          static_cast<std::size_t>(rng.Uniform(0, recipe.length - 0.15f) * kRate);
      float phase = 0;
      for (std::size_t j = start; j < std::min(n, start + static_cast<std::size_t>(0.1f * kRate));
           ++j) {
        const float t = (j - start) / kRate;
        // The pitch rises through each drop, from 500 Hz to 900 Hz after 0.1 s.
        phase += (pitch(500) * (1 + 8 * t)) / kRate;
        out[j] += std::sin(kTwoPi * phase) * std::exp(-t * 30) * 0.7f;
      }
    }
  } else {
    // Noise family: page, thunder, rain, crowd, sizzle.
    const float cutoff = k == "thunder" ? 0.01f : k == "crowd" ? 0.08f : k == "page" ? 0.35f : 0.6f;
    for (std::size_t i = 0; i < n; ++i) {
      const float t = i / kRate;
      // Smaller cutoffs follow the noise more slowly and sound darker. Subtracting low2, the
      // twice-smoothed signal, takes out some of the rumble.
      low += (rng.Next() - low) * cutoff;
      low2 += (low - low2) * cutoff;
      float env = 1;
      if (k == "page")
        env = std::sin(std::numbers::pi_v<float> * std::min(1.0f, t / recipe.length));
      if (k == "thunder")
        env =
            std::min(1.0f, t / 0.05f) * std::exp(-t * 1.2f) * (1 + 0.5f * std::sin(kTwoPi * 3 * t));
      if (k == "crowd")
        env = 0.6f + 0.4f * std::sin(kTwoPi * 2.3f * t) * std::sin(kTwoPi * 0.7f * t);
      if (k == "sizzle") env = 0.5f + 0.5f * std::abs(rng.Next());
      // Fades in over 20 ms and out over the last 100 ms.
      const float fade = std::min(1.0f, (recipe.length - t) / 0.1f) * std::min(1.0f, t / 0.02f);
      // The heavy smoothing leaves thunder very quiet, hence the large factor.
      const float sample = k == "thunder" ? low2 * 14
                           : k == "crowd" ? (low - low2) * 6
                                          : (k == "rain" ? low : low - low2 * 0.5f);
      out[i] = sample * env * fade;
    }
  }
}

}  // namespace

// Renders to floats first, then scales the mix so its loudest sample meets the recipe's volume.
// Levels inside the renderers thus only set the balance between voices.
std::vector<std::int16_t> RenderSound(const SoundRecipe& recipe) {
  std::vector<float> mix;
  Noise rng(NameSeed(recipe));
  if (recipe.style == "music")
    RenderMusic(recipe, mix, rng);
  else
    RenderEffect(recipe, mix, rng);
  float peak = 0;
  for (float s : mix) peak = std::max(peak, std::abs(s));
  // A silent mix keeps a gain of 0 instead of dividing by zero.
  const float gain = peak > 0 ? std::clamp(recipe.volume, 0.0f, 1.0f) / peak : 0;
  std::vector<std::int16_t> samples(mix.size());
  for (std::size_t i = 0; i < mix.size(); ++i) {
    samples[i] =
        static_cast<std::int16_t>(std::lround(std::clamp(mix[i] * gain, -1.0f, 1.0f) * 32767));
  }
  return samples;
}

}  // namespace contentgen
