/*
 * Checks the JSON and text helpers against fixed tables of inputs. ParseJson feeds MemberText in
 * the first test, and the later ones cover malformed text and trimming on their own.
 */
#include "engine/net/Json.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(JsonTest, MemberTextReadsStringsAndNumbersOnly) {
  // The value of u is 2^64 - 1, which does not fit a signed 64-bit integer, so it must be read as
  // unsigned to print exactly.
  const auto record = ParseJson(R"({"s": "text", "num": "12", "i": 42, "neg": -7,
      "u": 18446744073709551615, "f": 1.5, "tenth": 0.1, "whole": 2.0, "huge": 1e21,
      "b": true, "flag": "true", "n": null, "o": {}, "a": [1]})");
  ASSERT_TRUE(record);
  struct Case {
    const char* name;
    std::optional<std::string> text;
  } cases[] = {
      {"s", "text"},
      {"num", "12"},
      {"i", "42"},
      {"neg", "-7"},
      {"u", "18446744073709551615"},
      {"f", "1.5"},
      {"tenth", "0.1"},
      {"whole", "2"},
      {"huge", "1000000000000000000000"},
      {"b", std::nullopt},  // a JSON boolean is no text; flags come as the string "true"
      {"flag", "true"},
      {"n", std::nullopt},
      {"o", std::nullopt},
      {"a", std::nullopt},
      {"missing", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(MemberText(*record, c.name), c.text) << c.name;
  // Neither an array nor a bare string has members, so both give nullopt, even where the name
  // looks like an index or equals the string itself.
  EXPECT_EQ(MemberText(nlohmann::json::array({1}), "0"), std::nullopt);
  EXPECT_EQ(MemberText(nlohmann::json("s"), "s"), std::nullopt);
}

TEST(JsonTest, ParseJsonRejectsMalformedText) {
  EXPECT_TRUE(ParseJson(R"({"data": [{"a": "1"}]})"));
  // The last text is not valid UTF-8.
  for (const char* text : {"", "fail", "{", R"({"a": })", "\xff\xfe"}) {
    EXPECT_EQ(ParseJson(text), std::nullopt) << text;
  }
}

TEST(JsonTest, TrimWhitespaceAtBothEnds) {
  // The "\vx" row shows that a vertical tab is kept, so the trimmed set is narrower than that of
  // isspace.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{" \r\n fail\t\n", "fail"}, {"fail", "fail"}, {"  ", ""}, {"", ""},
               {" a b ", "a b"},           {"\vx", "\vx"}};
  for (const auto& c : cases) EXPECT_EQ(TrimWhitespace(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace engine
