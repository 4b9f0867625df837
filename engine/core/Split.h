#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The pieces of a text cut at every separator, empty pieces kept: n separators, n + 1 pieces.
std::vector<std::string> SplitAt(std::string_view text, char separator);

}  // namespace engine
