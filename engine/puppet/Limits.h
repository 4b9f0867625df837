/*
 * Compile-time caps on list sizes, key counts and motion length; the model parser passes the ones
 * it needs to JsonReader::Array, which refuses a longer list before its entries are read.
 */
#pragma once
#include <cstddef>

namespace engine::puppet {

// Upper bounds on what a file may declare.
struct Limits {
  static constexpr std::size_t kParameters = 512;
  static constexpr std::size_t kParts = 512;
  static constexpr std::size_t kGroups = 128;
  static constexpr std::size_t kDrawables = 2048;
  static constexpr std::size_t kCurvesPerItem = 32;
  static constexpr std::size_t kKeysPerCurve = 256;
  static constexpr std::size_t kAliases = 8;
  static constexpr std::size_t kMotionCurves = 512;
  static constexpr std::size_t kMotionKeysPerCurve = 20000;
  static constexpr float kMotionSeconds = 3600;
};

}  // namespace engine::puppet
