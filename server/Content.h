#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace server {

// A text given once or per language; a missing language falls back to "ko".
struct LocalText {
  std::map<std::string, std::string> byLang;
  std::string Get(const std::string& lang) const;
};

struct Language {
  std::string state;  // language code
  std::string image;  // full URL, or a path under the asset tree
};

struct NewsItem {
  std::string note;     // picture file name in banner/
  std::string content;  // link
};

struct Episode {
  std::string story;  // "prologue", "main", "side"
  int ch = 0;
  int ep = 0;
  LocalText title;
  LocalText preview;
  bool free = false;  // open for every player
};

struct GalleryCell {
  std::string illust;
  LocalText title;  // the gallery request names no language: its "ko" text is sent
};

struct WardrobeItem {
  std::string item;
  int price = 0;
  bool isStory = false;
  LocalText name;  // what the wardrobe calls it, per language; may be empty
};

// Character number -> category -> items in display order.
using Catalogue = std::map<int, std::map<std::string, std::vector<WardrobeItem>>>;

struct FreeApp {
  std::string pkg;
  std::string link;
  std::string img;
  int reward = 10;
  std::vector<std::string> platforms;  // empty: every platform
};

// One offer of the offerwall service: completing it earns its points once per user.
struct Offer {
  std::string id;
  std::string title;
  int points = 0;
};

// Everything under data/ of a content folder.
struct ContentData {
  std::string update = "1.0";
  std::string assetUrl;  // empty: the server's own asset base
  std::vector<Language> languages;
  std::vector<NewsItem> news;
  std::string notice;
  std::string noticeIos;
  std::vector<Episode> episodes;
  std::map<int, std::vector<GalleryCell>> gallery;
  Catalogue catalogue;
  Catalogue testCatalogue;
  std::vector<FreeApp> freeApps;
  std::vector<Offer> offers;
  std::vector<std::string> seedBlocked;
  std::vector<std::string> seedTesters;

  const Episode* FindEpisode(const std::string& story, int ch, int ep) const;
  // The items of one character and category; backgrounds are shared by all characters.
  const std::vector<WardrobeItem>* Items(bool test, int ch, const std::string& category) const;
  const FreeApp* FindFreeApp(const std::string& pkg) const;
  const Offer* FindOffer(const std::string& id) const;
};

// Reads data/ of a content root. Missing files leave their defaults; a malformed file is an
// error naming the file.
engine::Result<ContentData> LoadContent(const std::string& root);

// The script text for one episode, or nothing when no file answers (see content/README.md).
// lang empty means the home language.
std::optional<std::string> FindScript(const std::string& root, const std::string& story, int ch,
                                      int ep, const std::string& lang, bool tester);

}  // namespace server
