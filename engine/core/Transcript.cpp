/*
 * Stores each line before handing it to the printer, if one is set; empty text adds no trailing
 * space.
 */
#include "engine/core/Transcript.h"

namespace engine {

void Transcript::Write(std::string_view word, std::string_view text) {
  std::string line(word);
  if (!text.empty()) {
    line += ' ';
    line += text;
  }
  lines_.push_back(line);
  if (printer_) printer_(line);
}

}  // namespace engine
