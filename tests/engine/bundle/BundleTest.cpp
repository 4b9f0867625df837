/*
 * Builds small bundles with BundleWriter, opens them as Bundle and checks names, kinds, decoded
 * assets and raw bytes, and how long each of them stays alive. Data goes in through Add, becomes
 * one archive in Finish and comes back through the Load calls, where it is compared with the same
 * Png or Wav call that supplied it. Lifetime is watched from outside, by comparing shared
 * pointers, by weak pointers that expire and by whether a bundle's file still exists. The last
 * test turns to the writer alone and the input it must refuse.
 */
#include <gtest/gtest.h>

#include "engine/bundle/Bundle.h"
#include "engine/bundle/BundleWriter.h"
#include "engine/core/Files.h"
#include "tests/engine/bundle/TestBundles.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

using test::Png;
using test::Wav;

const std::string kPuppetJson = R"({"parameters":[{"id":"A_2_p","default":0}]})";
const std::string kMotionJson = R"({"curves":[]})";

// ASSERT macros need a void function, so a failure here is only recorded and comes back as a null
// pointer. Callers must assert on the result before using it.
std::shared_ptr<Bundle> Open(BundleWriter& writer) {
  const std::string bytes = writer.Finish();
  EXPECT_FALSE(bytes.empty()) << writer.Error();
  auto bundle = Bundle::FromBytes(bytes);
  // The streamed part runs only when the check fails, so error() is not asked of a good result.
  EXPECT_TRUE(bundle) << bundle.error();
  return std::move(bundle).value_or(nullptr);
}

TEST(Bundle, EveryKindRoundTrips) {
  BundleWriter writer;
  // Width and height differ, and pivot and scale are not the defaults that "icon" shows below, so
  // swapped or dropped values cannot pass.
  ASSERT_TRUE(writer.Add("bg_room", "sprite", "bg/room.png", Png(4, 3),
                         {.pivot = Vec2{0.25f, 1.0f}, .pixelsPerUnit = 50}));
  ASSERT_TRUE(writer.Add("icon", "sprite", "icon.png", Png(2, 2, 0xFF0000FF)));
  ASSERT_TRUE(writer.Add("theme", "audio", "sound/theme.wav", Wav(1.5)));
  ASSERT_TRUE(writer.Add("letter", "text", "letter.txt", "안녕하세요\n"));
  ASSERT_TRUE(writer.Add("a", "puppet", "a.puppet.json", kPuppetJson));
  ASSERT_TRUE(writer.Add("1", "motion", "1.motion.json", kMotionJson));
  // The length is given because the data starts with a zero byte; built from the bare literal, the
  // string would be empty.
  ASSERT_TRUE(writer.Add("blob", "bytes", "blob.bin", std::string("\0\1\2", 3)));
  auto bundle = Open(writer);
  ASSERT_TRUE(bundle);

  // Names come back sorted, not in the order added: "1" went in sixth and is listed first.
  EXPECT_EQ(bundle->AssetNames(),
            (std::vector<std::string>{"1", "a", "bg_room", "blob", "icon", "letter", "theme"}));
  EXPECT_EQ(bundle->AssetNames("sprite"), (std::vector<std::string>{"bg_room", "icon"}));
  EXPECT_EQ(bundle->Kind("theme"), "audio");
  EXPECT_EQ(bundle->Kind("nothing"), std::nullopt);

  auto room = bundle->LoadSprite("bg_room");
  ASSERT_TRUE(room);
  EXPECT_EQ(room->name, "bg_room");
  EXPECT_EQ(room->picture->width, 4);
  EXPECT_EQ(room->rect.height, 3);
  EXPECT_EQ(room->pivot.x, 0.25f);
  EXPECT_EQ(room->pivot.y, 1.0f);
  EXPECT_EQ(room->pixelsPerUnit, 50);
  EXPECT_EQ(bundle->LoadSprite("bg_room"), room);  // decoded once, shared

  auto icon = bundle->LoadSprite("icon");
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->pivot.x, 0.5f);
  EXPECT_EQ(icon->pixelsPerUnit, 100);
  // The fixture's colour reads as red, green, blue, alpha from the high byte down, so 0xFF0000FF
  // must decode to FF 00 00 FF.
  EXPECT_EQ(
      (std::vector<std::uint8_t>(icon->picture->rgba.begin(), icon->picture->rgba.begin() + 4)),
      (std::vector<std::uint8_t>{0xFF, 0, 0, 0xFF}));

  auto theme = bundle->LoadAudio("theme");
  ASSERT_TRUE(theme);
  EXPECT_EQ(theme->name, "theme");
  EXPECT_DOUBLE_EQ(theme->lengthSeconds, 1.5);
  EXPECT_EQ(bundle->LoadAudio("theme"), theme);

  EXPECT_EQ(bundle->LoadText("letter"), "안녕하세요\n");
  // LoadBytes does not mind the kind: it gives the stored bytes of a puppet, a motion and, below,
  // the still encoded PNG of a sprite.
  EXPECT_EQ(bundle->LoadBytes("a"), kPuppetJson);
  EXPECT_EQ(bundle->LoadBytes("1"), kMotionJson);
  EXPECT_EQ(bundle->LoadBytes("blob"), std::string("\0\1\2", 3));
  EXPECT_EQ(bundle->LoadBytes("bg_room"), Png(4, 3));

  // A loader gives nothing for an asset of another kind.
  EXPECT_EQ(bundle->LoadSprite("theme"), nullptr);
  EXPECT_EQ(bundle->LoadAudio("bg_room"), nullptr);
  // The kind decides, not the content: a puppet's JSON is readable text, yet LoadText refuses it.
  EXPECT_EQ(bundle->LoadText("a"), std::nullopt);
  EXPECT_EQ(bundle->LoadSprite("missing"), nullptr);
}

TEST(Bundle, NamesMatchExactlyFirstThenIgnoringCase) {
  BundleWriter writer;
  ASSERT_TRUE(writer.Add("Bg_School", "sprite", "school.png", Png(1, 1)));
  // These two names differ only in case. The writer must accept both, and each exact lookup below
  // must find its own text, not the other's.
  ASSERT_TRUE(writer.Add("note", "text", "lower.txt", "lower"));
  ASSERT_TRUE(writer.Add("NOTE", "text", "upper.txt", "upper"));
  auto bundle = Open(writer);
  ASSERT_TRUE(bundle);

  auto sprite = bundle->LoadSprite("Bg_School");
  ASSERT_TRUE(sprite);
  // Getting the same pointer shows that sharing goes by the asset found, not by the spelling asked
  // for.
  EXPECT_EQ(bundle->LoadSprite("BG_SCHOOL"), sprite);
  EXPECT_EQ(bundle->LoadSprite("bg_school"), sprite);
  EXPECT_TRUE(bundle->Contains("bG_sChOoL"));
  EXPECT_EQ(bundle->LoadText("note"), "lower");
  EXPECT_EQ(bundle->LoadText("NOTE"), "upper");
  EXPECT_FALSE(bundle->Contains("Bg_School2"));
}

// A downloaded bundle is read from its file as assets are asked for, and the file goes with the
// bundle; a file that is no bundle is removed at once.
TEST(Bundle, FromAFileReadsInPlaceAndRemovesTheFileWithTheBundle) {
  test_support::TempFolder folder("velmora-bundle");
  BundleWriter writer;
  ASSERT_TRUE(writer.Add("bg", "sprite", "bg.png", Png(2, 1, 0x10203040)));
  ASSERT_TRUE(writer.Add("bell", "audio", "bell.wav", Wav(0.5)));
  const auto file = folder.path() / "1.bundle";
  ASSERT_TRUE(WriteFileAtomically(file, writer.Finish()));
  auto bundle = Bundle::FromFile(file);
  ASSERT_TRUE(bundle) << bundle.error();
  auto sprite = (*bundle)->LoadSprite("bg");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->picture->width, 2);
  EXPECT_EQ((*bundle)->LoadAudio("bell")->bytes, Wav(0.5));
  EXPECT_TRUE(std::filesystem::exists(file));
  // Replacing the result with an error drops the test's only hold on the bundle. The sprite is
  // still held here, so the file's life follows the bundle and not the assets taken from it.
  bundle = Error(std::string("released"));
  EXPECT_FALSE(std::filesystem::exists(file));

  const auto junk = folder.path() / "2.bundle";
  ASSERT_TRUE(WriteFileAtomically(junk, "not a zip archive"));
  EXPECT_FALSE(Bundle::FromFile(junk));
  EXPECT_FALSE(std::filesystem::exists(junk));
}

TEST(Bundle, UnloadKeepsTakenAssetsAndEmptiesTheBundle) {
  BundleWriter writer;
  ASSERT_TRUE(writer.Add("bg", "sprite", "bg.png", Png(2, 1, 0x10203040)));
  ASSERT_TRUE(writer.Add("bell", "audio", "bell.wav", Wav(0.5)));
  auto bundle = Open(writer);
  ASSERT_TRUE(bundle);
  // Both are taken before Unload, since the loaders give null afterwards.
  auto sprite = bundle->LoadSprite("bg");
  auto clip = bundle->LoadAudio("bell");
  ASSERT_TRUE(sprite && clip);

  bundle->Unload();
  EXPECT_FALSE(bundle->IsLoaded());
  // Two pixels of 0x10203040 make eight bytes. The colour bytes come back unscaled although alpha
  // is only 0x40.
  EXPECT_EQ(sprite->picture->rgba,
            (std::vector<std::uint8_t>{0x10, 0x20, 0x30, 0x40, 0x10, 0x20, 0x30, 0x40}));
  EXPECT_EQ(clip->bytes, Wav(0.5));
  EXPECT_EQ(bundle->LoadSprite("bg"), nullptr);
  EXPECT_EQ(bundle->LoadAudio("bell"), nullptr);
  EXPECT_EQ(bundle->LoadBytes("bg"), std::nullopt);
  EXPECT_FALSE(bundle->Contains("bg"));
  EXPECT_TRUE(bundle->AssetNames().empty());
}

TEST(Bundle, HoldsNoPictureOrSoundThatEveryoneLetGo) {
  BundleWriter writer;
  ASSERT_TRUE(writer.Add("bg", "sprite", "bg.png", Png(2, 1, 0x10203040),
                         {.pivot = Vec2{0, 1}, .pixelsPerUnit = 20}));
  ASSERT_TRUE(writer.Add("bell", "audio", "bell.wav", Wav(0.5)));
  auto bundle = Open(writer);
  ASSERT_TRUE(bundle);

  // Weak pointers watch without owning. The strong ones live only in the block below, so if these
  // have not expired after it, the bundle kept a hold of its own.
  std::weak_ptr<Picture> firstPicture;
  std::weak_ptr<AudioClip> firstClip;
  {
    auto sprite = bundle->LoadSprite("bg");
    auto clip = bundle->LoadAudio("bell");
    ASSERT_TRUE(sprite && clip);
    firstPicture = sprite->picture;
    firstClip = clip;
  }
  EXPECT_TRUE(firstPicture.expired());
  EXPECT_TRUE(firstClip.expired());

  // Asked for again, they are read anew, the same as before.
  auto sprite = bundle->LoadSprite("bg");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->picture->rgba,
            (std::vector<std::uint8_t>{0x10, 0x20, 0x30, 0x40, 0x10, 0x20, 0x30, 0x40}));
  // Pivot and scale must survive the second read too, rather than fall back to 0.5 and 100.
  EXPECT_EQ(sprite->pivot.y, 1);
  EXPECT_EQ(sprite->pixelsPerUnit, 20);
  auto clip = bundle->LoadAudio("bell");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->bytes, Wav(0.5));

  // A picture someone still holds without its sprite (a puppet's texture) is not decoded twice.
  std::shared_ptr<Picture> kept = sprite->picture;
  // Only the picture is held now, so the next load has to make a new sprite around it. Comparing
  // pointers proves it is the same picture and not an equal copy.
  sprite.reset();
  auto again = bundle->LoadSprite("bg");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->picture, kept);
  EXPECT_EQ(again->pixelsPerUnit, 20);
}

TEST(Bundle, AskedToKeepsWhatItGaveOutUntilUnloaded) {
  BundleWriter writer;
  ASSERT_TRUE(writer.Add("face", "sprite", "face.png", Png(2, 2)));
  ASSERT_TRUE(writer.Add("bell", "audio", "bell.wav", Wav(0.5)));
  auto bundle = Open(writer);
  ASSERT_TRUE(bundle);
  bundle->SetKeep(Bundle::Keep::WhileLoaded);
  // The returned sprite is a temporary that dies with this statement. Under the default keeping,
  // the weak pointer would already be expired on the next check.
  std::weak_ptr<Picture> picture = bundle->LoadSprite("face")->picture;
  std::weak_ptr<AudioClip> clip = bundle->LoadAudio("bell");
  EXPECT_FALSE(picture.expired());
  EXPECT_EQ(bundle->LoadSprite("face")->picture, picture.lock());
  EXPECT_EQ(bundle->LoadAudio("bell"), clip.lock());
  // The test holds no strong pointer itself, so once Unload drops the bundle's own, both assets
  // must be gone.
  bundle->Unload();
  EXPECT_TRUE(picture.expired());
  EXPECT_TRUE(clip.expired());
}

TEST(BundleWriter, RefusesWhatWouldMakeABadBundle) {
  struct Case {
    const char* why;
    std::string name, kind, file, bytes;
  };
  // Each row breaks one rule against the "first" asset added below. "name taken" reuses the name
  // with a new file, while "file taken" uses a new name but puts "y" where first.txt already holds
  // "x".
  const std::vector<Case> cases = {
      {"empty name", "", "text", "a.txt", "x"},
      {"unknown kind", "a", "model", "a.bin", "x"},
      {"parent path", "a", "text", "../a.txt", "x"},
      {"absolute path", "a", "text", "/a.txt", "x"},
      {"reserved file", "a", "text", "manifest.json", "x"},
      {"name taken", "first", "text", "other.txt", "x"},
      {"file taken with other bytes", "b", "text", "first.txt", "y"},
      {"sprite that is no picture", "a", "sprite", "a.png", "not a png"},
      {"audio that is no sound", "a", "audio", "a.wav", "not a wav"},
  };
  for (const Case& c : cases) {
    BundleWriter writer;
    ASSERT_TRUE(writer.Add("first", "text", "first.txt", "x"));
    EXPECT_FALSE(writer.Add(c.name, c.kind, c.file, c.bytes)) << c.why;
    EXPECT_FALSE(writer.Error().empty()) << c.why;
    // One refused Add spoils the whole writer: Finish gives nothing although "first" was accepted.
    // That is why each case needs a fresh writer.
    EXPECT_TRUE(writer.Finish().empty()) << c.why;
  }
  // The same file may back two assets.
  BundleWriter shared;
  ASSERT_TRUE(shared.Add("one", "text", "same.txt", "x"));
  // Unlike the refused case above, the bytes are equal here, so the second asset can share the
  // stored file.
  ASSERT_TRUE(shared.Add("two", "text", "same.txt", "x"));
  auto bundle = Open(shared);
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->LoadText("two"), "x");
}

}  // namespace
}  // namespace engine
