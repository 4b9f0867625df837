#pragma once
// What a player would notice, one line each ("scene Main", "say 이름 | 텍스트", ...),
// for the headless mode and for tests. Separate from the diagnostic log.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Transcript {
 public:
  // word is the fixed first word ("scene", "popup", "say", ...), text the rest.
  void Write(std::string_view word, std::string_view text);
  void SetPrinter(std::function<void(const std::string&)> printer) {
    printer_ = std::move(printer);
  }
  const std::vector<std::string>& Lines() const { return lines_; }
  void Clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
  std::function<void(const std::string&)> printer_;
};

}  // namespace engine
