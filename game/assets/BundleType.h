#pragma once
// The four resource bundles of a story episode. The value is also the bundle's slot in
// Resource_Down's arrays.
#include <array>
#include <optional>
#include <string_view>

namespace game {

enum class BundleType { BackGround = 0, SubImg = 1, BackSound = 2, EffectSound = 3 };

inline constexpr int kBundleTypeCount = 4;

inline constexpr std::array<BundleType, kBundleTypeCount> kBundleTypes = {
    BundleType::BackGround, BundleType::SubImg, BundleType::BackSound, BundleType::EffectSound};

// The bundle name suffix of a kind: "-background", "-subimg", "-backsound", "-effectsound".
std::string_view BundleTypeSuffix(BundleType type);
// The enumerator's name ("BackGround", ...), for log lines.
std::string_view BundleTypeName(BundleType type);
// The slot index (0 to 3).
constexpr int SlotOf(BundleType type) {
  return static_cast<int>(type);
}
// The kind of a slot index; nullopt outside 0..3.
std::optional<BundleType> BundleTypeAt(int slot);

}  // namespace game
