// The built content tree holds everything the data files and the client name, in a form the
// engine reads: bundles that open, pictures that decode, puppets with every wardrobe item.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "engine/bundle/Bundle.h"
#include "engine/core/Files.h"
#include "engine/media/Picture.h"
#include "tools/lint/AssetIndex.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kBuilt = VELMORA_CONTENT_DIR;
const fs::path kSource = VELMORA_CONTENT_SOURCE_DIR;

// Turns a failed read into an empty string, so the caller sees no separate read error.
std::string Read(const fs::path& path) {
  return engine::ReadFile(path).value_or("");
}

// This form of parse throws on malformed or empty text, which GoogleTest reports as a failure of
// the running test.
json ReadJson(const fs::path& path) {
  return json::parse(Read(path));
}

// A bundle that does not open is a non-fatal failure and gives null, so callers must test the
// pointer but can go on to the next bundle.
std::shared_ptr<engine::Bundle> OpenBundle(const fs::path& path) {
  auto bundle = engine::Bundle::FromBytes(Read(path));
  EXPECT_TRUE(bundle) << path << ": " << bundle.error();
  return std::move(bundle).value_or(nullptr);
}

// Records the failure itself, so a caller with nothing more to check may drop the result. The
// result can be null, so size checks need a test for that first.
std::shared_ptr<engine::Picture> Picture(const fs::path& path) {
  auto picture = engine::DecodeImage(Read(path));
  EXPECT_TRUE(picture) << path << " is not a picture";
  return picture;
}

TEST(BuiltContent, EveryEpisodeHasFourBundlesThatLoadForPlayersAndTesters) {
  const json art = ReadJson(kSource / "art/bundles.json");
  std::set<std::string> decoded;
  int checked = 0;
  for (const auto& [folder, kinds] : art["bundles"]["episodes"].items()) {
    for (const auto& [kind, names] : kinds.items()) {
      // Folder m-1-1 and kind background give m-1-1/m-1-1-background, the same relative path in
      // both asset trees.
      const fs::path rel = fs::path(folder) / (folder + "-" + kind);
      // Testers get the same bundles.
      EXPECT_EQ(Read(kBuilt / "asset/assets_test" / rel), Read(kBuilt / "asset/assets" / rel))
          << rel;
      const auto bundle = OpenBundle(kBuilt / "asset/assets" / rel);
      if (!bundle) continue;
      // The lookups below find a missing name; the count also catches an extra one.
      EXPECT_EQ(bundle->AssetNames().size(), names.size()) << rel;
      for (const json& name : names) {
        const std::string n = name.get<std::string>();
        if (kind == "background" || kind == "subimg") {
          // A picture shared by several episodes is decoded once.
          if (!decoded.insert(n).second) {
            // The full decode ran for an earlier bundle, but this bundle still has to hold the
            // name as a sprite.
            EXPECT_EQ(bundle->Kind(n), std::optional<std::string>("sprite")) << rel << " " << n;
            continue;
          }
          const auto sprite = bundle->LoadSprite(n);
          // Fatal, because sprite is dereferenced next.
          ASSERT_TRUE(sprite) << rel << " " << n;
          if (kind == "background") {
            EXPECT_EQ(sprite->picture->width, 720) << n;
            EXPECT_EQ(sprite->picture->height, 1280) << n;
          }
        } else {
          const auto clip = bundle->LoadAudio(n);
          ASSERT_TRUE(clip) << rel << " " << n;
          EXPECT_GT(clip->lengthSeconds, 0.1) << n;
        }
        // Reached once for each distinct picture name and for each sound entry, since repeated
        // pictures continue above.
        ++checked;
      }
    }
  }
  // Without this floor the test would pass with no asset looked at, for example on an empty
  // episode list.
  EXPECT_GT(checked, 50);
}

TEST(BuiltContent, PuppetsCarryEveryWardrobeItemOfBothCatalogues) {
  const json catalogues[] = {ReadJson(kSource / "data/myvell.json"),
                             ReadJson(kSource / "data/myvell_test.json")};
  for (int ch = 1; ch <= 5; ++ch) {
    // Catalogue key 1 belongs to puppet a, and so on up to 5 for e: 'a' + 3 - 1 is 'c'.
    const std::string letter(1, static_cast<char>('a' + ch - 1));
    for (const std::string& name : {letter, letter + "_motion"}) {
      const fs::path rel = fs::path("puppet_new") / name;
      EXPECT_EQ(Read(kBuilt / "asset/assets_test" / rel), Read(kBuilt / "asset/assets" / rel))
          << rel;
    }
    const fs::path dir = kBuilt / "asset/assets/puppet_new";
    const auto puppet =
        lint::ReadPuppet((dir / letter).string(), (dir / (letter + "_motion")).string(), letter);
    ASSERT_TRUE(puppet) << puppet.error();
    EXPECT_TRUE(puppet->motions.contains("1")) << letter;
    for (const json& items : catalogues) {
      // operator[] on a const json must find its key, so both catalogues need the keys 1 to 5.
      for (const auto& [category, list] : items[std::to_string(ch)].items()) {
        for (const json& item : list) {
          EXPECT_TRUE(puppet->parameters.contains(item["item"].get<std::string>()))
              << item["item"] << " is no parameter of puppet " << letter;
        }
      }
    }
  }
}

TEST(BuiltContent, WardrobePicturesExistForEveryCatalogueItem) {
  for (const char* catalogue : {"data/myvell.json", "data/myvell_test.json"}) {
    // Kept in a named variable because items() only refers to the json; a temporary could be gone
    // before the loop body ran.
    const json items = ReadJson(kSource / catalogue);
    for (const auto& [ch, categories] : items.items()) {
      for (const auto& [category, list] : categories.items()) {
        for (const json& item : list) {
          const std::string id = item["item"].get<std::string>();
          const auto thumb = Picture(kBuilt / "asset/myvell" / (id + ".png"));
          // A missing picture is already recorded, so only its size check is skipped and the other
          // items are still looked at.
          if (thumb) {
            EXPECT_EQ(thumb->width, 200) << id;
          }
          // Background items need a second picture under myvell/bg, 1280 high, besides the
          // thumbnail; b_0 is exempt.
          if (category == "background" && id != "b_0") {
            const auto bg = Picture(kBuilt / "asset/myvell/bg" / (id + ".png"));
            if (bg) {
              EXPECT_EQ(bg->height, 1280) << id;
            }
          }
        }
      }
    }
  }
}

TEST(BuiltContent, GalleryBannersLanguagesAndFreeAppsHaveTheirPictures) {
  int cells = 0;
  const json gallery = ReadJson(kSource / "data/gallery.json");
  for (const auto& [route, list] : gallery.items()) {
    EXPECT_EQ(list.size(), 9u) << route;
    for (const json& cell : list) {
      const auto p =
          Picture(kBuilt / "asset/illust" / (cell["illust"].get<std::string>() + ".png"));
      if (p) {
        EXPECT_EQ(p->width, 720);
      }
      ++cells;
    }
  }
  // Five routes of nine cells each: 5 * 9 = 45. This also fails when a whole route is left out,
  // which the check inside the loop cannot notice.
  EXPECT_EQ(cells, 45);
  // Looping over a temporary works here, since the range-for keeps the json itself alive. The call
  // to Picture is the whole check.
  for (const json& banner : ReadJson(kSource / "data/news.json")) {
    Picture(kBuilt / "asset/banner" / banner["note"].get<std::string>());
  }
  for (const json& lang : ReadJson(kSource / "data/languages.json")) {
    Picture(kBuilt / "asset" / lang["image"].get<std::string>());
  }
  for (const json& app : ReadJson(kSource / "data/free_apps.json")) {
    Picture(kBuilt / "free_img" / app["img"].get<std::string>());
  }
  Picture(kBuilt / "free_img/vell_twitter.png");
}

TEST(BuiltContent, DataAndScriptsAreCopiedUnchanged) {
  for (const auto& entry : fs::recursive_directory_iterator(kSource / "scripts")) {
    if (!entry.is_regular_file()) continue;
    // Taken relative to kSource, not to scripts, so scripts/main/1/1.txt keeps its leading folder
    // and lines up under kBuilt.
    const fs::path rel = fs::relative(entry.path(), kSource);
    EXPECT_EQ(Read(kBuilt / rel), Read(entry.path())) << rel;
  }
  EXPECT_EQ(Read(kBuilt / "data/episodes.json"), Read(kSource / "data/episodes.json"));
}

TEST(BuiltContent, BuiltInPuppetShipsWithItsMotions) {
  const auto w = OpenBundle(VELMORA_W_BUNDLE);
  // OpenBundle gives null on failure, so this must stop the test before w is used.
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->Contains("W/1"));
}

}  // namespace
