#pragma once
// The five character puppets. The enumerator's name is the model's letter in parameter ids;
// the value indexes the per-character tables (Puppet_Down), the value plus one is the
// character number "1".."5".
#include <optional>
#include <string>
#include <string_view>

namespace game {

enum class PuppetType { A = 0, B = 1, C = 2, D = 3, E = 4 };

inline constexpr int kPuppetTypeCount = 5;

constexpr int IndexOf(PuppetType type) {
  return static_cast<int>(type);
}
std::string LetterOf(PuppetType type);           // "A".."E"
std::string CharacterNumberOf(PuppetType type);  // "1".."5"
std::optional<PuppetType> PuppetTypeAt(int index);
std::optional<PuppetType> PuppetTypeOfLetter(std::string_view letter);  // "A" or "a"

}  // namespace game
