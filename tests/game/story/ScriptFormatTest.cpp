// The line grammar of episode scripts: kinds, payloads and the name replacement.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/story/EpisodeReply.h"
#include "game/story/EpisodeScript.h"
#include "game/story/ReplaceName.h"
#include "game/story/ScriptLine.h"
#include "game/story/TextUnits.h"

namespace game {
namespace {

// One row of the line table. Rows without a named speaker leave the last member out, and since the
// test compares it in every row, they also require that the speaker comes back empty.
struct LineCase {
  std::string line;
  LineKind kind;
  std::string payload;
  std::string speaker = "";
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LineCase. It prints just the script line, which identifies the row when a case fails.
void PrintTo(const LineCase& c, std::ostream* os) {
  *os << c.line;
}

class ClassifyLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ClassifyLineTest, KindAndPayload) {
  const LineCase& c = GetParam();
  ScriptLine got = ClassifyLine(c.line);
  EXPECT_EQ(got.kind, c.kind) << c.line;
  EXPECT_EQ(got.payload, c.payload) << c.line;
  EXPECT_EQ(got.speaker, c.speaker) << c.line;
}

// Several rows depend on the longer command word winning: if "배경음악@bgm_road" matched as "배경" plus
// one skipped unit, its payload would be "악@bgm_road". The "조연" rows skip one unit after the word,
// whatever it is, so "조연들이 모였다." loses "들" and gives "이 모였다.". A bracketed name ends at the first
// closing bracket, an unclosed bracket makes the line narration, and a trailing carriage return
// stays in the payload.
INSTANTIATE_TEST_SUITE_P(
    Table, ClassifyLineTest,
    ::testing::Values(
        LineCase{"[나]변호사님, 정말요?", LineKind::PlayerLine, "변호사님, 정말요?"},
        LineCase{"[지석]어서 오십시오.", LineKind::SpeakerLine, "어서 오십시오.", "지석"},
        LineCase{"[허허]허허 님]!", LineKind::SpeakerLine, "허허 님]!", "허허"},
        LineCase{"[]빈 이름", LineKind::SpeakerLine, "빈 이름", ""},
        LineCase{"[닫히지 않은 괄호", LineKind::Narration, "[닫히지 않은 괄호"},
        LineCase{"캐릭터@A_2", LineKind::Puppet, "A_2"},
        LineCase{"캐릭터@A_3_x", LineKind::Puppet, "A_3_x"},
        LineCase{"캐릭터@99", LineKind::Puppet, "99"},
        LineCase{"장소@현관 홀", LineKind::Place, "현관 홀"},
        LineCase{"장소@", LineKind::Place, ""},
        LineCase{"배경@bg_hall", LineKind::Background, "bg_hall"},
        LineCase{"배경@bg_hall\r", LineKind::Background, "bg_hall\r"},
        LineCase{"조연@sub_lawyer", LineKind::SubImage, "sub_lawyer"},
        LineCase{"조연!sub_lawyer", LineKind::SubImage, "sub_lawyer"},
        LineCase{"조연 sub_lawyer", LineKind::SubImage, "sub_lawyer"},
        LineCase{"조연들이 모였다.", LineKind::SubImage, "이 모였다."},
        LineCase{"조연", LineKind::SubImage, ""},
        LineCase{"이미지@sub_letter", LineKind::SubImage, "sub_letter"},
        LineCase{"효과음@se_door", LineKind::EffectSound, "se_door"},
        LineCase{"사운드@se_door", LineKind::EffectSound, "se_door"},
        LineCase{"배경음악@bgm_road", LineKind::Music, "bgm_road"},
        LineCase{"질문@무엇을 할까", LineKind::QuestionStart, ""},
        LineCase{"답@따뜻한 차를 부탁해요.", LineKind::Answer, "따뜻한 차를 부탁해요."},
        LineCase{"질문끝@", LineKind::QuestionEnd, ""},
        LineCase{"일러스트@ill_1_1", LineKind::Illustration, "ill_1_1"},
        LineCase{"체포@", LineKind::Leave, ""}, LineCase{"의상@A_2", LineKind::Costume, "A_2"},
        LineCase{"", LineKind::Narration, ""},
        LineCase{"그저 서술.\r", LineKind::Narration, "그저 서술.\r"},
        // A character outside the basic plane is two units: "조연" skips one unit of it.
        LineCase{"조연\xF0\x9F\x98\x80x", LineKind::SubImage, "\xEF\xBF\xBDx"},
        LineCase{"장소@\xF0\x9F\x8C\x99 밤", LineKind::Place, "\xF0\x9F\x8C\x99 밤"}));

// Pieces are separated by underscores: "A_3_x" gives name "A" and motion "3", and the third piece
// does not stop the parse. A payload with one piece is refused, except "99", which asks for
// everything to be cleared.
TEST(ScriptPayloadTest, PuppetAndCostumePieces) {
  auto three = ParsePuppetPayload("A_3_x");
  ASSERT_TRUE(three);
  EXPECT_EQ(three->name, "A");
  EXPECT_EQ(three->motion, "3");
  auto clear = ParsePuppetPayload("99");
  ASSERT_TRUE(clear);
  EXPECT_TRUE(clear->clearAll);
  EXPECT_FALSE(ParsePuppetPayload("A"));
  EXPECT_FALSE(ParseCostumePayload("B"));
  auto costume = ParseCostumePayload("B_1");
  ASSERT_TRUE(costume);
  EXPECT_EQ(costume->puppet, "B");
  EXPECT_EQ(costume->costume, "1");
}

// Positions count 16-bit units, not bytes or characters: "a" plus an emoji is 1 + 2 = 3. A start
// at or beyond the end gives an empty string instead of failing, as with 2 and 5 on a text of two
// units.
TEST(ScriptPayloadTest, UnitPositions) {
  EXPECT_EQ(UnitCount("가나다"), 3u);
  EXPECT_EQ(UnitCount("a\xF0\x9F\x98\x80"), 3u);
  EXPECT_EQ(UnitsFrom("가나", 5), "");
  EXPECT_EQ(UnitsFrom("가나", 2), "");
  EXPECT_EQ(FromUnits(ToUnits("허허 \xF0\x9F\x98\x80")), "허허 \xF0\x9F\x98\x80");
  // The literals are split because a hex escape takes every hex digit that follows, so an
  // adjoining "b" would become part of it. The invalid byte turns into one replacement character
  // and the letter after it survives.
  EXPECT_EQ(ValidUtf8("a\xFF"
                      "b"),
            "a\xEF\xBF\xBD"
            "b");
}

// One spelling is chosen per text and each occurrence of it is replaced, while a second spelling
// in the same text stays: "heoheo and Heo Heo" keeps "Heo Heo". Matching respects case, so
// "HEOHEO" is untouched.
TEST(ReplaceNameTest, FirstPlaceholderFoundIsReplacedEverywhere) {
  struct Case {
    std::string text, expected;
  };
  const Case cases[] = {
      {"허허 님, 허허 님!", "레나 님, 레나 님!"},
      {"heoheo and Heo Heo", "레나 and Heo Heo"},
      {"Heo Heo, huhhuh", "레나, huhhuh"},
      {"Xeo xo and Хо Хео", "레나 and Хо Хео"},
      {"Хо Хео!", "레나!"},
      {"HEOHEO stays", "HEOHEO stays"},
      {"no name", "no name"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReplaceName(c.text, "레나"), c.expected) << c.text;
}

TEST(EpisodeScriptTest, CutsAtLineFeedsOnly) {
  auto script = ParseEpisodeScript(
      R"({"data":[{"content":"a\r\n\nb\n","story":"main","character":2,"episode":"5","title":"T"}]})");
  ASSERT_TRUE(script);
  // The reply holds the number 2 here, while the episode is a string; both end up as text.
  EXPECT_EQ(script->character, "2");
  EXPECT_EQ(script->episode, "5");
  // The content decodes to a, CR, LF, LF, b, LF. Three line feeds make four lines: the carriage
  // return stays on the first, and the final line feed leaves an empty last line.
  EXPECT_EQ(script->lines, (std::vector<std::string>{"a\r", "", "b", ""}));
  EXPECT_FALSE(script->illustrationLine);
}

TEST(EpisodeScriptTest, KeepsTheLastIllustrationLine) {
  auto script = ParseEpisodeScript(
      R"({"data":[{"content":"일러스트@ill_1\nx\n일러스트@ill_2","story":"side","character":"1","episode":"3","title":""}]})");
  ASSERT_TRUE(script);
  // The whole line is kept, command word included, not just the image name.
  EXPECT_EQ(script->illustrationLine, "일러스트@ill_2");
}

TEST(EpisodeScriptTest, RejectsMalformedReplies) {
  // In order: text that is not JSON, no data member, an empty list, an object in place of the
  // list, a record lacking members, and a list at the top level.
  for (const char* body : {"fail", "{}", R"({"data":[]})", R"({"data":{}})",
                           R"({"data":[{"content":"x","story":"main"}]})", "[1,2]"})
    EXPECT_FALSE(ParseEpisodeScript(body)) << body;
}

// The quick reader gives what the document gives, or leaves the reply to the document.
TEST(EpisodeScriptTest, TheQuickReaderAgreesWithTheDocument) {
  struct Case {
    std::string body;
    bool quick;  // the quick reader reads it
  };
  // Shared tail of the bodies, starting right after the content value. Dropping its last two
  // characters leaves the record closed but the list open, so another record can follow; dropping
  // one leaves the outer object unclosed.
  const std::string rest = R"(,"story":"main","character":"1","episode":"2","title":"제목"}]})";
  const Case cases[] = {
      {R"({"data":[{"content":"가\n나\t\"\\\/\u00e9\ud83d\ude00 끝")" + rest, true},
      {R"( {"x":[1,-2.5e3,{"y":null}],"data":[{"n":true,"content":"a\nb")" + rest + " ", true},
      {R"({"data":[{"content":"first","content":"last")" + rest, true},
      {R"({"data":[{"content":"a")" + rest.substr(0, rest.size() - 2) + R"(,{"content":7}]})",
       true},
      {R"({"data":[{"content":"a")" + rest + " x", false},
      {"{\"data\":[{\"content\":\"\xC0\x80\"" + rest, false},
      {"{\"data\":[{\"content\":\"\xED\xA0\x80\"" + rest, false},
      {"{\"data\":[{\"content\":\"\xF5\x80\x80\x80\"" + rest, false},
      {R"({"data":[{"content":"\ud800")" + rest, false},
      {"{\"data\":[{\"content\":\"a\tb\"" + rest, false},
      {R"({"data":[{"content":"a","character":2,"story":"main","episode":"2","title":""}]})",
       false},
      {"\xEF\xBB\xBF"
       R"({"data":[{"content":"a")" +
           rest,
       false},
      {R"({"data":[{"content":"a")" + rest.substr(0, rest.size() - 1), false},
  };
  for (const Case& c : cases) {
    auto quick = ReadEpisodeReply(c.body);
    auto whole = ParseEpisodeScript(c.body);
    EXPECT_EQ(quick.has_value(), c.quick) << c.body;
    // For a reply the quick reader declines, the refusal is all that is checked here.
    if (!quick) continue;
    ASSERT_TRUE(whole) << c.body;
    EXPECT_EQ(quick->content, whole->content) << c.body;
    EXPECT_EQ(quick->lines, whole->lines) << c.body;
    EXPECT_EQ(quick->title, whole->title) << c.body;
    // The document's own reading of the same body.
    auto json = nlohmann::json::parse(c.body);
    // Comparing with the JSON library directly keeps the agreement from resting on
    // ParseEpisodeScript alone. The parse above throws on malformed text, so it must come after
    // the check that the quick reader accepted the body.
    EXPECT_EQ(quick->content, json["data"][0]["content"].get<std::string>()) << c.body;
    EXPECT_EQ(quick->story, json["data"][0]["story"].get<std::string>()) << c.body;
  }
  // What the quick reader leaves, the document still reads as before.
  auto numbered = ParseEpisodeScript(
      R"({"data":[{"content":"a","character":2,"story":"main","episode":"2","title":""}]})");
  ASSERT_TRUE(numbered);
  EXPECT_EQ(numbered->character, "2");
}

// The record as the document gives it, read here straight from the JSON library.
std::optional<EpisodeScript> DocumentRecord(const std::string& body) {
  // With exceptions off, malformed text yields a discarded value, which is not an object, so the
  // next check turns it into an empty result.
  nlohmann::json json = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (!json.is_object() || !json.contains("data") || !json["data"].is_array() ||
      json["data"].empty() || !json["data"][0].is_object())
    return std::nullopt;
  const nlohmann::json& record = json["data"][0];
  EpisodeScript script;
  // Each JSON key is paired with the address of the field it fills, so writing through the slot
  // changes script even though the loop copies the pairs.
  const std::pair<const char*, std::string*> members[] = {{"content", &script.content},
                                                          {"story", &script.story},
                                                          {"character", &script.character},
                                                          {"episode", &script.episode},
                                                          {"title", &script.title}};
  for (auto [name, slot] : members) {
    // The presence check must come first, because indexing a const JSON object with a missing key
    // is undefined. A number is refused rather than converted.
    if (!record.contains(name) || !record[name].is_string()) return std::nullopt;
    *slot = record[name].get<std::string>();
  }
  // Splitting needs the content already filled in by the loop.
  script.lines = SplitScriptLines(script.content);
  return script;
}

// Escapes, quotes, faults and characters that straddle the reader's blocks, at every position
// the blocks can cut them (contents of ASCII and Hangul): the quick reader reads each well-formed
// reply as the document does and leaves every other to the document.
TEST(EpisodeScriptTest, TheQuickReaderAgreesAtEveryPositionInABlock) {
  struct Piece {
    std::string text;
    bool wellFormed;
  };
  // Raw literals hold a backslash escape as typed, while ordinary ones hold the real byte: R"(\n)"
  // is a valid two-character escape, but "\n" is a bare control character, which JSON forbids
  // inside a string. The other malformed pieces are broken UTF-8 sequences or an unknown escape.
  const Piece pieces[] = {
      {R"(\n)", true},     {R"(\")", true},
      {R"(\\)", true},     {R"(\u00e9)", true},
      {R"(\u000A)", true}, {R"(\ud83d\ude00)", true},
      {"한", true},        {"😀", true},
      {"\x7F", true},      {"\n", false},
      {"\x01", false},     {"\xED\xA0\x80", false},
      {"\xE0\x80", false}, {"\xF0\x9F\x98", false},
      {"\xC3", false},     {"\x80", false},
      {R"(\x)", false},
  };
  const std::string rest = R"(","story":"main","character":"1","episode":"2","title":"제목"}]})";
  // The lead is exactly this many bytes long, so each piece starts at 48 consecutive offsets.
  for (size_t before = 0; before < 48; ++before) {
    std::string lead;
    // Alternates one-byte and three-byte characters while the next one still fits, and the line
    // below pads with "b". For 7 bytes: "a", "나", "a" make 5, another "나" would reach 8, so two
    // "b" follow. The length never passes the target, so the unsigned subtraction cannot wrap.
    for (size_t i = 0; lead.size() + (i % 2 ? 3 : 1) <= before; ++i) lead += i % 2 ? "나" : "a";
    lead += std::string(before - lead.size(), 'b');
    for (const Piece& piece : pieces) {
      // A multibyte character directly follows the piece, so a cut-off sequence meets a lead byte
      // instead of its missing continuation. The later escape gives every accepted body a line
      // break to split at.
      std::string body = R"({"data":[{"content":")" + lead + piece.text + "가z\\n끝" + rest;
      auto quick = ReadEpisodeReply(body);
      auto document = DocumentRecord(body);
      EXPECT_EQ(quick.has_value(), piece.wellFormed) << body;
      EXPECT_EQ(document.has_value(), piece.wellFormed) << body;
      // Malformed pieces normally end here, with both readers having refused them.
      if (!quick || !document) continue;
      EXPECT_EQ(quick->content, document->content) << body;
      EXPECT_EQ(quick->lines, document->lines) << body;
      EXPECT_EQ(quick->title, document->title) << body;
    }
  }
}

}  // namespace
}  // namespace game
