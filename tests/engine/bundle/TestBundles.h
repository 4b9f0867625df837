#pragma once
// Small fixtures for bundle tests: real pictures, sounds and raw zip archives.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine::test {

// A PNG of the given size, every pixel the given colour.
std::string Png(int width, int height, std::uint32_t rgba = 0x336699FF);
// A mono 16-bit WAV of the given length at 1000 Hz.
std::string Wav(double seconds);
// A zip archive holding exactly these entries (names are not checked).
std::string RawZip(const std::vector<std::pair<std::string, std::string>>& entries);
// Rewrites the unpacked size that the local and central headers of an entry declare.
void SetDeclaredSize(std::string& zip, const std::string& entry, std::uint32_t size);

}  // namespace engine::test
