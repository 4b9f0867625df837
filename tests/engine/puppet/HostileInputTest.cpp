// Broken and hostile model and motion files: each is refused with a reason, none crashes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/media/Picture.h"
#include "engine/puppet/ModelParser.h"
#include "engine/puppet/MotionParser.h"
#include "engine/puppet/Puppet.h"
#include "tests/engine/puppet/TestPuppets.h"

namespace {

// Changes the first occurrence only. A missing pattern fails the test, because the unchanged text
// would otherwise go in as a valid file and the case would no longer test what its name says.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Joins the copies with commas and adds no outer brackets: "[0, 0]" three times gives "[0, 0],[0,
// 0],[0, 0]". A count of zero gives an empty string.
std::string Repeat(const std::string& item, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += (i ? "," : "") + item;
  return out;
}

// Only the texture name "t" resolves, to a picture of one pixel. Other names yield null, which is
// how the case with texture "u" gets its error.
engine::Result<std::shared_ptr<engine::puppet::ModelData>> Parse(const std::string& json) {
  auto texture = engine::MakePicture(1, 1, {0, 0, 0, 255});
  return engine::puppet::ParseModel(
      json, [texture](std::string_view name) { return name == "t" ? texture : nullptr; });
}

// One broken input. Matching only a piece of the message leaves its wording free while still
// telling one refusal from another.
struct Hostile {
  const char* name;
  std::string text;
  const char* reason;  // a piece of the error text
};

TEST(HostileModel, EveryBrokenFileIsRefusedWithAReason) {
  const std::string ok = puppet_test::kTinyModel;
  std::string manyParameters;
  // Builds {"id":"p0","min":0,"max":1} and so on up to p599. The ids differ and the objects are
  // well formed, so that the limit of 512 is the rule they break, not the one on duplicates.
  for (int i = 0; i < 600; ++i)
    manyParameters +=
        (i ? "," : "") + std::string("{\"id\":\"p") + std::to_string(i) + "\",\"min\":0,\"max\":1}";
  // Cases made with Replace() damage a single place in a valid model, so the reason must come from
  // that place. Numbers fail at two levels: 1e999 does not fit a double and is refused as JSON,
  // while -1e300 is valid JSON and is refused by the range check. The 300 equal keys also break
  // the rule on increasing order, yet the expected reason is the count, so the count has to be
  // checked first.
  const std::vector<Hostile> cases = {
      {"empty", "", "not valid JSON"},
      {"not JSON", "puppet: yes", "not valid JSON"},
      {"an array", "[1, 2]", "not an object"},
      {"deep nesting", std::string(100000, '[') + std::string(100000, ']'), "nested too deeply"},
      {"no format", Replace(ok, "\"format\": 1,", ""), "format: missing"},
      {"future format", Replace(ok, "\"format\": 1", "\"format\": 2"), "unsupported"},
      {"no size", Replace(ok, "\"size\": [200, 100],", ""), "size: missing"},
      {"negative size", Replace(ok, "[200, 100]", "[-200, 100]"), "size: out of range"},
      {"overflowing number", Replace(ok, "[200, 100]", "[1e999, 100]"), "not valid JSON"},
      {"huge number", Replace(ok, "[-1, -10]", "[-1, -1e300]"), "out of range"},
      {"NaN token", Replace(ok, "[200, 100]", "[NaN, 100]"), "not valid JSON"},
      {"string for a number", Replace(ok, "\"min\": -1", "\"min\": \"-1\""), "expected a number"},
      {"no parameters", Replace(ok, "\"parameters\"", "\"params\""), "parameters: missing"},
      {"min above max", Replace(ok, "\"min\": -1, \"max\": 1", "\"min\": 2, \"max\": 1"),
       "min is above max"},
      {"default outside range", Replace(ok, "\"default\": 0}", "\"default\": 5}"), "out of range"},
      {"duplicate parameter", Replace(ok, "\"id\": \"Hide\"", "\"id\": \"ParamX\""), "duplicate"},
      {"alias taken", Replace(ok, "[\"HIDE\"]", "[\"ParamX\"]"), "duplicate"},
      {"too many parameters",
       Replace(ok, "{\"id\": \"ParamX\"", manyParameters + ",{\"id\": \"ParamX\""),
       "more than 512"},
      {"unknown parameter in a range",
       Replace(ok, "\"parameter\": \"Hide\"", "\"parameter\": \"X\""), "no parameter \"X\""},
      {"drawable names a missing part", Replace(ok, "\"part\": \"Main\"", "\"part\": \"Other\""),
       "no part \"Other\""},
      {"drawable names a missing texture", Replace(ok, "\"texture\": \"t\"", "\"texture\": \"u\""),
       "no texture \"u\""},
      {"drawable in a missing group",
       Replace(ok, "\"order\": 1,", "\"order\": 1, \"group\": \"g\","), "no group \"g\""},
      {"curve without keys", Replace(ok, "[[-1, -10], [1, 10]]", "[]"), "no keys"},
      {"keys out of order", Replace(ok, "[[-1, -10], [1, 10]]", "[[1, 10], [-1, -10]]"),
       "increasing"},
      {"key is not a pair", Replace(ok, "[[-1, -10], [1, 10]]", "[[-1, -10, 3]]"), "[x, value]"},
      {"unknown property", Replace(ok, "\"property\": \"x\"", "\"property\": \"colour\""),
       "not allowed"},
      {"too many keys", Replace(ok, "[[-1, -10], [1, 10]]", "[" + Repeat("[0, 0]", 300) + "]"),
       "more than 256"},
      {"group parent declared later",
       Replace(ok, "\"drawables\"",
               "\"groups\": [{\"id\": \"a\", \"parent\": \"b\"}, {\"id\": \"b\"}], \"drawables\""),
       "declared before"},
      {"part opacity above one", Replace(ok, "\"opacity\": 0.5", "\"opacity\": 3"), "0..1"},
      {"drawables not a list", Replace(ok, "\"drawables\": [", "\"drawables\": {\"x\": [") + "}",
       "expected an array"},
  };
  for (const auto& c : cases) {
    auto parsed = Parse(c.text);
    EXPECT_FALSE(parsed) << c.name;
    EXPECT_NE(parsed.error().find(c.reason), std::string::npos) << c.name << ": " << parsed.error();
  }
  // The undamaged model must load, or the refusals above would prove nothing.
  auto parsed = Parse(ok);
  EXPECT_TRUE(parsed) << parsed.error();
}

TEST(HostileModel, EveryTruncationOfAModelIsSafe) {
  const std::string ok = puppet_test::kTinyModel;
  // Runs from the empty text to the model without its last character. The full length is left out
  // because that text is valid.
  for (std::size_t length = 0; length < ok.size(); ++length) {
    auto data = Parse(ok.substr(0, length));
    EXPECT_FALSE(data) << length;
    EXPECT_FALSE(data.error().empty()) << length;
  }
  // Single-character damage: whatever parses must also animate and draw.
  for (std::size_t at = 0; at < ok.size(); ++at) {
    // Digits and the minus sign mostly alter values, while the quote and the brace alter the
    // structure. Some results are still valid models, for example where the new character equals
    // the old one, so both outcomes are accepted.
    for (char c : {'0', '9', '-', '"', '}'}) {
      std::string broken = ok;
      broken[at] = c;
      if (auto data = Parse(broken)) {
        // Acceptance by the parser is not enough: a value it let through could still do harm in
        // the update or the drawing, so both are run once.
        engine::puppet::Puppet puppet(*data);
        puppet.Update(1.0f / 60);
        (void)puppet.model.Evaluate();
      } else {
        // A refusal must still come with a reason.
        EXPECT_FALSE(data.error().empty());
      }
    }
  }
}

TEST(HostileMotion, EveryBrokenClipIsRefusedWithAReason) {
  // The valid clip from which the cases are made: two seconds long, with a value that rises from 0
  // to 1 and falls back to 0.
  const std::string ok = R"({"format": 1, "duration": 2, "loop": true, "fadeIn": 0.2,
    "fadeOut": 0.3, "curves": [{"parameter": "ParamX", "keys": [[0, 0], [1, 1], [2, 0]]}]})";
  // The value 1e39 is valid JSON and fits a double, but it exceeds the largest float, about
  // 3.4e38, and must be refused instead of turning into infinity. A loop given as 1 is refused
  // too, as numbers do not count as flags. The 20001 keys are one more than allowed, and as they
  // are all equal the count must again be checked before the order.
  const std::vector<Hostile> cases = {
      {"not JSON", "motion", "not valid JSON"},
      {"no keys", Replace(ok, "[[0, 0], [1, 1], [2, 0]]", "[]"), "no keys"},
      {"no curves",
       Replace(ok, "[{\"parameter\": \"ParamX\", \"keys\": [[0, 0], [1, 1], [2, 0]]}]", "[]"),
       "no curves"},
      {"curves missing", Replace(ok, "\"curves\"", "\"tracks\""), "curves: missing"},
      {"zero duration", Replace(ok, "\"duration\": 2", "\"duration\": 0"), "duration"},
      {"endless duration", Replace(ok, "\"duration\": 2", "\"duration\": 1e300"), "out of range"},
      {"key after the end", Replace(ok, "[2, 0]", "[3, 0]"), "outside 0..duration"},
      {"key before the start", Replace(ok, "[0, 0], [1, 1]", "[-1, 0], [1, 1]"), "outside"},
      {"value overflows", Replace(ok, "[1, 1]", "[1, 1e39]"), "out of range"},
      {"loop not a flag", Replace(ok, "\"loop\": true", "\"loop\": 1"), "true or false"},
      {"negative fade", Replace(ok, "\"fadeIn\": 0.2", "\"fadeIn\": -1"), "fadeIn"},
      {"empty parameter", Replace(ok, "\"parameter\": \"ParamX\"", "\"parameter\": \"\""), "empty"},
      {"unknown interpolation",
       Replace(ok, "\"parameter\": \"ParamX\"",
               "\"parameter\": \"ParamX\", \"interpolation\": \"cubic\""),
       "linear"},
      {"too many keys",
       Replace(ok, "[[0, 0], [1, 1], [2, 0]]", "[" + Repeat("[1, 1]", 20001) + "]"),
       "more than 20000"},
  };
  for (const auto& c : cases) {
    auto parsed = engine::puppet::ParseMotion(c.text);
    EXPECT_FALSE(parsed) << c.name;
    EXPECT_NE(parsed.error().find(c.reason), std::string::npos) << c.name << ": " << parsed.error();
  }
  auto parsed = engine::puppet::ParseMotion(ok);
  // Fatal, because the clip is dereferenced next.
  ASSERT_TRUE(parsed) << parsed.error();
  auto clip = *parsed;
  EXPECT_TRUE(clip->loop);
  // Halfway between the keys (0, 0) and (1, 1) the value is 0.5, which shows that a curve naming
  // no interpolation is linear.
  EXPECT_FLOAT_EQ(clip->curves[0].curve.Evaluate(0.5f), 0.5f);
}

TEST(HostileMotion, ClipsForOtherModelsOrWildStepsDoNoHarm) {
  // The first curve drives a parameter that the tiny model lacks and must simply have no effect.
  // The second jumps from -9 to 9 at half a second, both far outside the range of ParamX.
  auto clip = engine::puppet::ParseMotion(
                  R"({"format": 1, "duration": 1, "curves": [
          {"parameter": "SomeoneElse", "keys": [[0, 5]]},
          {"parameter": "ParamX", "interpolation": "step", "keys": [[0, -9], [0.5, 9]]}]})")
                  .value_or(nullptr);
  ASSERT_NE(clip, nullptr);
  engine::puppet::Puppet puppet(puppet_test::TinyModel());
  // Looping keeps the clip playing through the odd time steps further down, so they reach the
  // motion code and not just an idle puppet.
  ASSERT_TRUE(
      puppet.motions.Play(clip, 0, engine::puppet::Priority::Normal, engine::puppet::Loop::Yes));
  // 0.75 s lies past the second key, so the curve gives 9.
  puppet.Update(0.75f);
  EXPECT_FLOAT_EQ(*puppet.model.GetParameter("ParamX"), 1);  // 9, held to the range
  // Time running backwards, not a number, endless, huge and standing still. All go to the same
  // puppet in turn, so damage left behind by one step would show up in those after it.
  for (float dt : {-1.0f, NAN, INFINITY, 1e30f, 0.0f}) {
    puppet.Update(dt);
    // The one drawable of the tiny model must still be drawn after each step.
    EXPECT_EQ(puppet.model.Evaluate().size(), 1u) << dt;
  }
}

}  // namespace
