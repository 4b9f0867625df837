#include "engine/core/BoundedInt.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct Case {
  const char* text;
  Blanks blanks;
  std::optional<int64_t> expected;
};

// Reply bodies come trimmed; request values must be the number exactly. Both refuse anything
// that is not a whole decimal number within the bounds.
TEST(BoundedInt, ReadsOnlyWholeNumbersInRange) {
  const Case cases[] = {
      {"12", Blanks::Refused, 12},
      {"-1", Blanks::Refused, -1},
      {"007", Blanks::Refused, 7},
      {" 12\r\n", Blanks::Trimmed, 12},
      {" 12", Blanks::Refused, std::nullopt},
      {"", Blanks::Trimmed, std::nullopt},
      {" \t ", Blanks::Trimmed, std::nullopt},
      {"-", Blanks::Refused, std::nullopt},
      {"+3", Blanks::Refused, std::nullopt},
      {"1.5", Blanks::Trimmed, std::nullopt},
      {"1e3", Blanks::Trimmed, std::nullopt},
      {"12 3", Blanks::Trimmed, std::nullopt},
      {"101", Blanks::Refused, std::nullopt},                   // above max
      {"-2", Blanks::Refused, std::nullopt},                    // below min
      {"99999999999999999999", Blanks::Refused, std::nullopt},  // past 64 bits
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseBoundedInt(c.text, -1, 100, c.blanks), c.expected) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace engine
