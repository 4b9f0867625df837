/*
 * Stores a colour as float channels, opaque white by default; Rgb divides 0-255 channels by 255
 * but takes alpha as a fraction.
 */
#pragma once

namespace engine {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Rgb(int r, int g, int b, float a = 1) {
    return {r / 255.f, g / 255.f, b / 255.f, a};
  }
  bool operator==(const Color&) const = default;
};

}  // namespace engine
