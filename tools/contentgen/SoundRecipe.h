#pragma once
// What the art list says about one sound, and how it is synthesized.
#include <cstdint>
#include <string>
#include <vector>

namespace contentgen {

inline constexpr int kSampleRate = 22050;

struct SoundRecipe {
  std::string name;
  std::string style;  // "music" (a loop) or "effect"
  // Music.
  float tempo = 96;     // beats per minute
  int beatsPerBar = 4;  // 3 gives a waltz
  int bars = 8;
  float root = 293.66f;  // tonic frequency in Hz
  bool minor = false;
  std::vector<int> progression;   // scale degrees 1..7, one chord per bar, repeated
  std::string lead = "triangle";  // sine, triangle, square, pluck, bell
  std::string drums;              // "", soft, waltz, march
  // Effects.
  std::string kind;     // knock, bell, steps, tick, clink, page, thunder, birds, rain,
                        // water, engine, crowd, sizzle, punch, siren, sparkle
  float length = 1;     // seconds
  float pitch = 0;      // Hz; 0 = the kind's own
  float volume = 0.8f;  // peak level 0..1
  std::uint32_t seed = 0;
};

// Mono 16-bit samples at kSampleRate.
std::vector<std::int16_t> RenderSound(const SoundRecipe& recipe);

}  // namespace contentgen
