/*
 * Feeds Bundle::FromBytes archives that are malformed, dishonest or cut short, and checks that the
 * damage comes back as an error or an empty result. RawZip builds archives straight from listed
 * entries, so unsafe names and broken manifests can be put in, and SetDeclaredSize then falsifies
 * size headers. Damage to the archive or its manifest must fail at opening with a telling reason.
 * Damage inside one packed file must let the bundle open and show up when that asset is loaded.
 */
#include <gtest/gtest.h>

#include "engine/bundle/Bundle.h"
#include "engine/bundle/BundleWriter.h"
#include "tests/engine/bundle/TestBundles.h"

namespace engine {
namespace {

using test::RawZip;
using test::SetDeclaredSize;

// Splices the text in unescaped, so callers pass ready JSON members, separated by commas when
// there are several. The raw literal ends at the inner brace of "assets", and the appended "}}"
// closes both objects.
std::string Manifest(const std::string& assets) {
  return R"({"format":1,"assets":{)" + assets + "}}";
}

// Archives using this manifest also need a note.txt entry; without one they would fail for the
// missing file and not for the fault under test.
const std::string kNoteManifest = Manifest(R"("note":{"kind":"text","file":"note.txt"})");

// Goes through the real writer and serves as the sound archive that other tests compare with or
// cut. The run of 2000 equal letters gives it a text entry that compresses well.
std::string Valid() {
  BundleWriter writer;
  writer.Add("bg", "sprite", "bg.png", test::Png(8, 8));
  writer.Add("note", "text", "note.txt", std::string(2000, 'n'));
  return writer.Finish();
}

// The payloads stay as small as given and just the declared sizes grow, so a case can claim
// hundreds of MiB without allocating them. SetDeclaredSize throws when a patched name is not among
// the entries.
std::string WithDeclaredSize(std::vector<std::pair<std::string, std::string>> entries,
                             const std::vector<std::string>& patched, std::uint32_t size) {
  std::string zip = RawZip(entries);
  for (const std::string& entry : patched) SetDeclaredSize(zip, entry, size);
  return zip;
}

TEST(BundleHostile, BadArchivesAreErrorsNotCrashes) {
  const std::string valid = Valid();
  // The control: a sound archive opens, so the refusals below cannot come from a FromBytes that
  // refuses everything.
  ASSERT_TRUE(Bundle::FromBytes(valid));
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;  // part of the error text
  };
  // The reason shows that the intended check fired and not some other one. The two size cases
  // differ in this way: one entry claiming 65 MiB must be "larger than allowed", while five
  // claiming 60 MiB each add up to 300 MiB and must be refused for the sum, "more than allowed".
  const std::vector<Case> cases = {
      {"empty", "", "not a zip archive"},
      {"not a zip", "just some text, no archive", "not a zip archive"},
      {"parent path entry",
       RawZip({{"manifest.json", kNoteManifest}, {"note.txt", "x"}, {"../x", "x"}}), "unsafe path"},
      {"nested parent path entry",
       RawZip({{"manifest.json", kNoteManifest}, {"note.txt", "x"}, {"a/../../x", "x"}}),
       "unsafe path"},
      {"absolute path entry",
       RawZip({{"manifest.json", kNoteManifest}, {"note.txt", "x"}, {"/etc/x", "x"}}),
       "unsafe path"},
      {"backslash path entry",
       RawZip({{"manifest.json", kNoteManifest}, {"note.txt", "x"}, {"..\\x", "x"}}),
       "unsafe path"},
      {"manifest missing", RawZip({{"note.txt", "x"}}), "manifest.json is missing"},
      {"manifest not JSON", RawZip({{"manifest.json", "{\"format\":1,"}, {"note.txt", "x"}}),
       "not a JSON object"},
      {"manifest of another format", RawZip({{"manifest.json", R"({"format":2,"assets":{}})"}}),
       "format"},
      {"manifest without assets", RawZip({{"manifest.json", R"({"format":1})"}}), "assets"},
      {"unknown kind",
       RawZip({{"manifest.json", Manifest(R"("n":{"kind":"model","file":"note.txt"})")},
               {"note.txt", "x"}}),
       "kind"},
      {"bad pivot",
       RawZip({{"manifest.json",
                Manifest(R"("n":{"kind":"sprite","file":"note.txt","pivot":[1e300,0]})")},
               {"note.txt", "x"}}),
       "pivot"},
      {"asset pointing at a missing file",
       RawZip({{"manifest.json", Manifest(R"("n":{"kind":"text","file":"gone.txt"})")}}),
       "missing file"},
      {"asset pointing outside",
       RawZip({{"manifest.json", Manifest(R"("n":{"kind":"text","file":"../note.txt"})")},
               {"note.txt", "x"}}),
       "unusable"},
      {"asset pointing at an absolute path",
       RawZip({{"manifest.json", Manifest(R"("n":{"kind":"text","file":"/note.txt"})")}}),
       "unusable"},
      {"entry declaring 65 MiB",
       WithDeclaredSize({{"manifest.json", kNoteManifest}, {"note.txt", "x"}}, {"note.txt"},
                        65u << 20),
       "larger than allowed"},
      {"entries declaring 300 MiB together",
       WithDeclaredSize({{"manifest.json", kNoteManifest},
                         {"note.txt", "x"},
                         {"b", "x"},
                         {"c", "x"},
                         {"d", "x"},
                         {"e", "x"}},
                        {"note.txt", "b", "c", "d", "e"}, 60u << 20),
       "more than allowed"},
  };
  for (const Case& c : cases) {
    auto opened = Bundle::FromBytes(c.bytes);
    EXPECT_FALSE(opened) << c.what;
    EXPECT_FALSE(opened.error().empty()) << c.what;
    // Matching a fragment leaves the rest of the message free to change.
    EXPECT_NE(opened.error().find(c.reason), std::string::npos) << c.what << ": " << opened.error();
  }
}

// The false size is not noticed at opening, so the bundle opens and the load is what must fail.
// Loading has to give nothing at all, not the first 100 bytes.
TEST(BundleHostile, EntryInflatingBeyondItsDeclaredSizeDoesNotLoad) {
  // 4 MiB of zeros deflate to a few KiB; the headers then claim 100 bytes.
  std::string zip =
      RawZip({{"manifest.json", Manifest(R"("bomb":{"kind":"bytes","file":"bomb.bin"})")},
              {"bomb.bin", std::string(4u << 20, '\0')}});
  // Shows that the entry really was compressed: stored as it is, it alone would take 4194304
  // bytes.
  ASSERT_LT(zip.size(), 100000u);
  SetDeclaredSize(zip, "bomb.bin", 100);
  auto opened = Bundle::FromBytes(zip);
  ASSERT_TRUE(opened) << opened.error();
  EXPECT_EQ((*opened)->LoadBytes("bomb"), std::nullopt);
}

TEST(BundleHostile, CorruptFileInsideGivesNoAsset) {
  // The comma at the end of the first literal separates the two assets. In "\x89PNG" the escape
  // stops after 89 because P is not a hexadecimal digit.
  std::string zip =
      RawZip({{"manifest.json", Manifest(R"("bg":{"kind":"sprite","file":"bg.png"},)"
                                         R"("bell":{"kind":"audio","file":"bell.wav"})")},
              {"bg.png", "\x89PNG broken"},
              {"bell.wav", "RIFF broken"}});
  // An error becomes a null pointer here, so the single assertion below covers both.
  auto bundle = Bundle::FromBytes(zip).value_or(nullptr);
  ASSERT_TRUE(bundle);
  EXPECT_TRUE(bundle->Contains("bg"));
  EXPECT_EQ(bundle->LoadSprite("bg"), nullptr);
  EXPECT_EQ(bundle->LoadAudio("bell"), nullptr);
  // LoadBytes does not decode, so the same file that gives no sprite is still handed out
  // unchanged.
  EXPECT_EQ(bundle->LoadBytes("bg"), "\x89PNG broken");
}

TEST(BundleHostile, TruncatedArchivesAreErrors) {
  const std::string valid = Valid();
  // Tries the cuts at 0, 37, 74 and so on, which land in different parts of the archive, without
  // opening it once per byte.
  for (size_t length = 0; length < valid.size(); length += 37) {
    auto opened = Bundle::FromBytes(valid.substr(0, length));
    EXPECT_FALSE(opened) << length;
    EXPECT_FALSE(opened.error().empty()) << length;
  }
  // The steps of 37 can miss the smallest possible cut, so losing just the last byte is tried
  // separately.
  EXPECT_FALSE(Bundle::FromBytes(valid.substr(0, valid.size() - 1)));
}

}  // namespace
}  // namespace engine
