/*
 * Converts between a puppet type, its zero-based index, its letter and its character number; the
 * letter lookup ends in PuppetTypeAt, whose range check rejects whatever is not one of the five.
 */
#include "game/puppet/PuppetType.h"

namespace game {

std::string LetterOf(PuppetType type) {
  return std::string(1, static_cast<char>('A' + IndexOf(type)));
}

std::string CharacterNumberOf(PuppetType type) {
  return std::to_string(IndexOf(type) + 1);
}

std::optional<PuppetType> PuppetTypeAt(int index) {
  if (index < 0 || index >= kPuppetTypeCount) return std::nullopt;
  return static_cast<PuppetType>(index);
}

std::optional<PuppetType> PuppetTypeOfLetter(std::string_view letter) {
  if (letter.size() != 1) return std::nullopt;
  char c = letter[0];
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  // 'c' has become 'C' and gives index 2; 'F' gives 5 and '1' gives -16, both out of range.
  return PuppetTypeAt(c - 'A');
}

}  // namespace game
