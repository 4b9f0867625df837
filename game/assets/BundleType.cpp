/*
 * Maps a bundle kind to its name suffix and log name, and a slot number back to its kind.
 */
#include "game/assets/BundleType.h"

namespace game {

std::string_view BundleTypeSuffix(BundleType type) {
  switch (type) {
    case BundleType::BackGround:
      return "-background";
    case BundleType::SubImg:
      return "-subimg";
    case BundleType::BackSound:
      return "-backsound";
    case BundleType::EffectSound:
      return "-effectsound";
  }
  // Reached only by a value outside the four enumerators, such as one cast from an integer.
  return "";
}

std::string_view BundleTypeName(BundleType type) {
  switch (type) {
    case BundleType::BackGround:
      return "BackGround";
    case BundleType::SubImg:
      return "SubImg";
    case BundleType::BackSound:
      return "BackSound";
    case BundleType::EffectSound:
      return "EffectSound";
  }
  return "";
}

std::optional<BundleType> BundleTypeAt(int slot) {
  // Checked before indexing: -1 and 4 both give nullopt.
  if (slot < 0 || slot >= kBundleTypeCount) return std::nullopt;
  return kBundleTypes[slot];
}

}  // namespace game
