#pragma once
// The real sample puppets (built content) for the puppet control tests.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/bundle/Bundle.h"
#include "engine/bundle/BundleWriter.h"
#include "engine/core/Files.h"

namespace puppettest {

// The bundle in a file; null when the file does not read or is no bundle.
inline std::shared_ptr<engine::Bundle> BundleFile(const std::filesystem::path& path) {
  auto bytes = engine::ReadFile(path);
  if (!bytes) return nullptr;
  return engine::Bundle::FromBytes(std::move(*bytes)).value_or(nullptr);
}

// A bundle of the built sample content, e.g. "asset/assets/puppet_new/a".
inline std::shared_ptr<engine::Bundle> ContentBundle(const std::string& relative) {
  return BundleFile(std::filesystem::path(VELMORA_CONTENT_DIR) / relative);
}

inline std::shared_ptr<engine::Bundle> BuiltInW() {
  return BundleFile(VELMORA_W_BUNDLE);
}

// Character 1's real motions plus two clips made here: "9" holds outfits 1 to 3 and hair item 2
// at 0.7 (so a costume set after the animation is seen to override a running motion, and a
// parameter nobody sets shows 0.7), and "8", a clip without keys (it does not read).
inline std::shared_ptr<engine::Bundle> MotionsOfA() {
  auto real = ContentBundle("asset/assets/puppet_new/a_motion");
  if (!real) return nullptr;
  engine::BundleWriter writer;
  for (const std::string& name : real->AssetNames())
    writer.Add(name, "motion", "motions/" + name + ".json", *real->LoadBytes(name));
  std::string hold = R"({"format": 1, "duration": 1, "loop": true, "curves": [)";
  const char* held[] = {"A_1_p", "A_2_p", "A_3_p", "A_2_h"};
  for (int i = 0; i < 4; ++i)
    hold += std::string(i ? "," : "") + R"({"parameter": ")" + held[i] +
            R"(", "keys": [[0, 0.7], [1, 0.7]]})";
  hold += "]}";
  writer.Add("9", "motion", "motions/9.json", hold);
  writer.Add("8", "motion", "motions/8.json",
             R"({"format": 1, "duration": 1, "curves": [{"parameter": "A_1_p", "keys": []}]})");
  return engine::Bundle::FromBytes(writer.Finish()).value_or(nullptr);
}

}  // namespace puppettest
