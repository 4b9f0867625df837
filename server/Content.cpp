/*
 * Loads the JSON and text files under a content root's data/ into one ContentData, answers lookups
 * in it, and finds episode scripts on disk. LoadContent passes a single Reader through the
 * loaders; each pulls a file through it, converts the members and checks them. Reader remembers
 * the first failure, so the loaders can run on with fallback values and LoadContent asks once, at
 * the end, whether to discard the result. A missing JSON file comes back as null and leaves the
 * defaults. FindScript is separate from this: it goes to the disk on each call.
 */
#include "server/Content.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "rules/GameRules.h"
#include "rules/ItemKind.h"
#include "server/Validate.h"

namespace server {

namespace fs = std::filesystem;
using nlohmann::json;

// Tries the language asked for, then "ko", then the first entry in key order. With texts for "en"
// and "ja" only, a request for "fr" gets the "en" one; with no texts at all the result is empty.
std::string LocalText::Get(const std::string& lang) const {
  auto it = byLang.find(lang.empty() ? "ko" : lang);
  if (it != byLang.end()) return it->second;
  it = byLang.find("ko");
  if (it != byLang.end()) return it->second;
  return byLang.empty() ? std::string() : byLang.begin()->second;
}

// The pointer leads into episodes, so it holds only while that vector is left unchanged.
// LoadEpisodes refuses duplicates, so at most one entry of loaded content matches.
const Episode* ContentData::FindEpisode(const std::string& story, int ch, int ep) const {
  for (const auto& e : episodes) {
    if (e.story == story && e.ch == ch && e.ep == ep) return &e;
  }
  return nullptr;
}

const std::vector<WardrobeItem>* ContentData::Items(bool test, int ch,
                                                    const std::string& category) const {
  // The test catalogue replaces the normal one as a whole: an item missing from it is not looked
  // up in the normal one. Testers see the normal catalogue only while the test one is empty.
  const Catalogue& cat = test && !testCatalogue.empty() ? testCatalogue : catalogue;
  // LoadCatalogue accepts backgrounds under character 0 only, so the key depends on the kind of
  // item as well as on the character. An unknown category keeps ch and finds nothing in loaded
  // content, as the loader refuses such names.
  if (auto kind = rules::ItemKindNamed(category)) ch = rules::ItemOwner(*kind, ch);
  auto byCh = cat.find(ch);
  if (byCh == cat.end()) return nullptr;
  auto items = byCh->second.find(category);
  return items == byCh->second.end() ? nullptr : &items->second;
}

// When two entries share a pkg, the earlier one in the file answers.
const FreeApp* ContentData::FindFreeApp(const std::string& pkg) const {
  for (const auto& app : freeApps) {
    if (app.pkg == pkg) return &app;
  }
  return nullptr;
}

// As with the free apps, the first entry with the id wins; the pointer leads into offers.
const Offer* ContentData::FindOffer(const std::string& id) const {
  for (const auto& offer : offers) {
    if (offer.id == id) return &offer;
  }
  return nullptr;
}

namespace {

// The last route's number, for messages.
std::string LastRoute() {
  return std::to_string(rules::kRoutes);
}

// The file's text without a leading byte-order mark.
std::optional<std::string> ReadText(const fs::path& path) {
  auto text = engine::ReadFile(path);
  if (!text) return std::nullopt;
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // prefix test. The mark would otherwise show up as part of a notice or a script's first line.
  if (text->rfind("\xEF\xBB\xBF", 0) == 0) text->erase(0, 3);
  return std::move(*text);
}

// Reading one data file; the first problem found is kept with the file's name.
class Reader {
 public:
  explicit Reader(const fs::path& dataDir) : dir_(dataDir) {}

  bool Failed() const { return failed_; }
  const std::string& Error() const { return error_; }

  // The parsed file, or null when it does not exist (or after an error).
  json Load(const std::string& name) {
    // Fail puts this name in its message, so problems found while converting the document are
    // reported against the file loaded last.
    file_ = name;
    fs::path path = dir_ / name;
    std::error_code ec;
    // Null means "keep the defaults" to the loaders, so an absent file is not an error, while one
    // that exists but cannot be read is.
    if (!fs::exists(path, ec)) return json();
    auto text = ReadText(path);
    if (!text) {
      Fail("cannot be read");
      return json();
    }
    // The false turns exceptions off: bad input gives a discarded value, tested next.
    json doc = json::parse(*text, nullptr, false);
    if (doc.is_discarded()) {
      Fail("is not valid JSON");
      return json();
    }
    return doc;
  }

  // A file that is missing or cannot be read gives an empty text and is not recorded as a failure.
  std::string TextFile(const std::string& name) {
    auto text = ReadText(dir_ / name);
    return text ? *text : std::string();
  }

  void Fail(const std::string& what) {
    // Later problems may only follow from the fallback values handed out after the first, so the
    // first message is kept.
    if (failed_) return;
    failed_ = true;
    error_ = (dir_ / file_).string() + ": " + what;
  }

  // Member helpers: a missing member gives the fallback (a required one fails), a member of the
  // wrong kind fails.
  enum class Presence { Required, Optional };
  std::string Str(const json& obj, const char* name, const std::string& where,
                  Presence presence = Presence::Required, const std::string& fallback = "") {
    // The member must be known to exist before obj[name] below: on a const object, nlohmann's
    // operator[] is undefined for a missing key.
    if (!obj.is_object() || !obj.contains(name)) {
      if (presence == Presence::Required) Fail(where + ": member \"" + name + "\" is missing");
      return fallback;
    }
    const json& v = obj[name];
    if (v.is_string()) return v.get<std::string>();
    // Numbers are taken as texts too, so an unquoted 7 reads as "7", and an unquoted 1.0 keeps its
    // fraction and reads as "1.0".
    if (v.is_number_integer()) return std::to_string(v.get<int64_t>());
    if (v.is_number()) return v.dump();
    Fail(where + ": member \"" + name + "\" must be a text");
    return fallback;
  }

  // Accepts a JSON integer or a text that ParseInt takes, both held to min and max; a fractional
  // number such as 3.0 is refused. The fallback is returned without a range check, so callers must
  // pass a sensible one.
  int Int(const json& obj, const char* name, const std::string& where, Presence presence,
          int fallback, int min, int max) {
    if (!obj.is_object() || !obj.contains(name)) {
      if (presence == Presence::Required) Fail(where + ": member \"" + name + "\" is missing");
      return fallback;
    }
    const json& v = obj[name];
    std::optional<int64_t> value;
    if (v.is_number_integer()) {
      int64_t n = v.get<int64_t>();
      // Compared while still 64 bits wide, so a huge number fails here instead of being cut down
      // to a plausible int by the cast at the end.
      if (n >= min && n <= max) value = n;
    } else if (v.is_string()) {
      value = ParseInt(v.get<std::string>(), min, max);
    }
    if (!value) {
      Fail(where + ": member \"" + name + "\" must be a whole number from " + std::to_string(min) +
           " to " + std::to_string(max));
      return fallback;
    }
    return static_cast<int>(*value);
  }

  // A missing member counts as false. The texts "true" and "false" are accepted as well, but a
  // number such as 1 is an error.
  bool Flag(const json& obj, const char* name, const std::string& where) {
    if (!obj.is_object() || !obj.contains(name)) return false;
    const json& v = obj[name];
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_string() && (v == "true" || v == "false")) return v == "true";
    Fail(where + ": member \"" + name + "\" must be true or false");
    return false;
  }

  // A plain text is stored as the "ko" one, which LocalText::Get falls back to for other
  // languages. A missing member gives no texts and no error, so titles and names are optional in
  // every loader that uses this.
  LocalText Local(const json& obj, const char* name, const std::string& where) {
    LocalText text;
    if (!obj.is_object() || !obj.contains(name)) return text;
    const json& v = obj[name];
    if (v.is_string()) {
      text.byLang["ko"] = v.get<std::string>();
    } else if (v.is_object()) {
      for (auto it = v.begin(); it != v.end(); ++it) {
        if (!it.value().is_string()) {
          Fail(where + ": \"" + name + "\"." + it.key() + " must be a text");
          continue;
        }
        text.byLang[it.key()] = it.value().get<std::string>();
      }
    } else {
      Fail(where + ": member \"" + name + "\" must be a text or an object of texts");
    }
    return text;
  }

  bool ExpectArray(const json& doc) {
    // Null passes because it stands for an absent file or one Load already reported; callers
    // therefore test for null themselves before reading entries.
    if (doc.is_null() || doc.is_array()) return true;
    Fail("must be a JSON array");
    return false;
  }

 private:
  fs::path dir_;
  std::string error_;
  std::string file_;
  bool failed_ = false;
};
using Presence = Reader::Presence;

// Counts from one for people reading the message: index 0 is "entry 1".
std::string At(size_t index) {
  return "entry " + std::to_string(index + 1);
}

void LoadSettings(Reader& r, ContentData& c) {
  json doc = r.Load("settings.json");
  if (doc.is_null()) return;
  if (!doc.is_object()) return r.Fail("must be a JSON object");
  // The current value is the fallback, so a settings file without "update" keeps the default of
  // "1.0".
  c.update = r.Str(doc, "update", "settings", Presence::Optional, c.update);
  if (!IsDecimalNumber(c.update)) {
    r.Fail("settings: \"update\" must be a decimal number such as \"1.0\"");
  }
  c.assetUrl = r.Str(doc, "asset_url", "settings", Presence::Optional);
  if (!c.assetUrl.empty() && c.assetUrl.back() != '/') {
    r.Fail("settings: \"asset_url\" must end in '/'");
  }
}

void LoadLanguages(Reader& r, ContentData& c) {
  json doc = r.Load("languages.json");
  if (!r.ExpectArray(doc) || doc.is_null()) return;
  for (size_t i = 0; i < doc.size(); ++i) {
    Language lang{r.Str(doc[i], "state", At(i)), r.Str(doc[i], "image", At(i))};
    if (!r.Failed() && !IsValidLang(lang.state)) r.Fail(At(i) + ": bad language code");
    c.languages.push_back(std::move(lang));
  }
}

void LoadNews(Reader& r, ContentData& c) {
  json doc = r.Load("news.json");
  if (!r.ExpectArray(doc) || doc.is_null()) return;
  for (size_t i = 0; i < doc.size(); ++i) {
    NewsItem item{r.Str(doc[i], "note", At(i)),
                  r.Str(doc[i], "content", At(i), Presence::Optional)};
    if (!r.Failed() && !IsPlainFileName(item.note)) r.Fail(At(i) + ": bad picture name");
    c.news.push_back(std::move(item));
  }
}

void LoadEpisodes(Reader& r, ContentData& c) {
  json doc = r.Load("episodes.json");
  if (!r.ExpectArray(doc) || doc.is_null()) return;
  for (size_t i = 0; i < doc.size(); ++i) {
    Episode e;
    e.story = r.Str(doc[i], "story", At(i));
    if (!r.Failed() && !IsStoryKind(e.story)) {
      r.Fail(At(i) + ": \"story\" must be prologue, main or side");
    }
    e.ch = r.Int(doc[i], "character", At(i), Presence::Required, 0, 0, rules::kRoutes);
    e.ep = r.Int(doc[i], "episode", At(i), Presence::Required, 0, 0, rules::kMaxEpisode);
    e.title = r.Local(doc[i], "title", At(i));
    e.preview = r.Local(doc[i], "preview", At(i));
    e.free = r.Flag(doc[i], "free", At(i));
    // Must come before the push_back, or the episode would find itself. Story, character and
    // episode number together form the key, so the same number may appear in both main and side.
    if (!r.Failed() && c.FindEpisode(e.story, e.ch, e.ep) != nullptr) {
      r.Fail(At(i) + ": the same episode is listed twice");
    }
    c.episodes.push_back(std::move(e));
  }
}

void LoadGallery(Reader& r, ContentData& c) {
  json doc = r.Load("gallery.json");
  if (doc.is_null()) return;
  if (!doc.is_object()) return r.Fail("must be a JSON object keyed by route");
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    auto ch = ParseInt(it.key(), 1, rules::kRoutes);
    if (!ch) return r.Fail("route \"" + it.key() + "\" must be 1 to " + LastRoute());
    if (!it.value().is_array() || it.value().size() > 9) {
      return r.Fail("route " + it.key() + ": must be an array of at most nine cells");
    }
    // Creates the route's entry even for an empty array, so a route can be present with no cells.
    // Cells keep the order of the file.
    auto& cells = c.gallery[static_cast<int>(*ch)];
    for (size_t i = 0; i < it.value().size(); ++i) {
      std::string where = "route " + it.key() + " cell " + std::to_string(i + 1);
      GalleryCell cell{r.Str(it.value()[i], "illust", where),
                       r.Local(it.value()[i], "title", where)};
      if (!r.Failed() && !IsPlainFileName(cell.illust)) r.Fail(where + ": bad illust name");
      cells.push_back(std::move(cell));
    }
  }
}

// Fills whichever catalogue the caller passes. A structural error returns at once and leaves out
// partly filled, which does no harm because LoadContent then drops everything.
void LoadCatalogue(Reader& r, const std::string& file, Catalogue& out) {
  json doc = r.Load(file);
  if (doc.is_null()) return;
  if (!doc.is_object()) return r.Fail("must be a JSON object keyed by character number");
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    auto ch = ParseInt(it.key(), 0, rules::kRoutes);
    if (!ch) return r.Fail("character \"" + it.key() + "\" must be 0 to " + LastRoute());
    if (!it.value().is_object()) return r.Fail("character " + it.key() + ": must be an object");
    for (auto cat = it.value().begin(); cat != it.value().end(); ++cat) {
      const std::string& category = cat.key();
      const auto kind = rules::ItemKindNamed(category);
      if (!kind) {
        return r.Fail("category \"" + category + "\" must be clothes, accessory or background");
      }
      // Both sides must agree: a background under 0 is true and true, clothes under 3 false and
      // false, and both pass. A background under 3 or clothes under 0 gives one of each and is
      // refused.
      if ((*kind == rules::ItemKind::Background) != (*ch == 0)) {
        return r.Fail("backgrounds belong to character 0, clothes and accessories to 1 to " +
                      LastRoute());
      }
      if (!cat.value().is_array()) return r.Fail(category + ": must be an array");
      auto& items = out[static_cast<int>(*ch)][category];
      for (size_t i = 0; i < cat.value().size(); ++i) {
        std::string where = it.key() + "/" + category + " " + At(i);
        const json& e = cat.value()[i];
        // Braced initialisers run from left to right, so when several members are bad the message
        // names the first in this order.
        WardrobeItem item{r.Str(e, "item", where),
                          r.Int(e, "price", where, Presence::Optional, 0, 0, 1000000),
                          r.Flag(e, "isStory", where), r.Local(e, "name", where)};
        if (!r.Failed() && !IsPlainFileName(item.item)) r.Fail(where + ": bad item id");
        items.push_back(std::move(item));
      }
    }
  }
}

void LoadFreeApps(Reader& r, ContentData& c) {
  json doc = r.Load("free_apps.json");
  if (!r.ExpectArray(doc) || doc.is_null()) return;
  for (size_t i = 0; i < doc.size(); ++i) {
    FreeApp app;
    app.pkg = r.Str(doc[i], "pkg", At(i));
    app.link = r.Str(doc[i], "link", At(i), Presence::Optional);
    app.img = r.Str(doc[i], "img", At(i), Presence::Optional);
    // An app without a "reward" earns 10; an explicit 0 is allowed.
    app.reward = r.Int(doc[i], "reward", At(i), Presence::Optional, 10, 0, 100000);
    if (doc[i].is_object() && doc[i].contains("platform")) {
      const json& p = doc[i]["platform"];
      if (!p.is_array()) r.Fail(At(i) + ": \"platform\" must be an array of names");
      for (const auto& name : p) {
        if (name.is_string()) app.platforms.push_back(name.get<std::string>());
      }
    }
    if (!r.Failed() && !IsCleanText(app.pkg, 200, ControlChars::Refused))
      r.Fail(At(i) + ": bad pkg");
    c.freeApps.push_back(std::move(app));
  }
}

void LoadOffers(Reader& r, ContentData& c) {
  json doc = r.Load("offers.json");
  if (!r.ExpectArray(doc) || doc.is_null()) return;
  for (size_t i = 0; i < doc.size(); ++i) {
    Offer offer;
    offer.id = r.Str(doc[i], "id", At(i));
    offer.title = r.Str(doc[i], "title", At(i));
    // Unlike an app's reward, points are required and must be at least 1.
    offer.points = r.Int(doc[i], "points", At(i), Presence::Required, 0, 1, 100000);
    if (!r.Failed() && !IsCleanText(offer.id, 100, ControlChars::Refused))
      r.Fail(At(i) + ": bad id");
    c.offers.push_back(std::move(offer));
  }
}

void LoadAdmin(Reader& r, ContentData& c) {
  json doc = r.Load("admin.json");
  if (doc.is_null()) return;
  if (!doc.is_object()) return r.Fail("must be a JSON object");
  auto list = [&](const char* name, std::vector<std::string>& out) {
    // Asked first because doc is not const: doc[name] would add a missing member as null, and an
    // absent list would then fail as not being an array.
    if (!doc.contains(name)) return;
    if (!doc[name].is_array()) return r.Fail(std::string("\"") + name + "\" must be an array");
    for (const auto& uid : doc[name]) {
      if (!uid.is_string() || !IsValidUid(uid.get<std::string>())) {
        return r.Fail(std::string("\"") + name + "\" holds a value that is not a uid");
      }
      out.push_back(uid.get<std::string>());
    }
  };
  list("blocked", c.seedBlocked);
  list("testers", c.seedTesters);
}

}  // namespace

engine::Result<ContentData> LoadContent(const std::string& root) {
  std::error_code ec;
  if (!fs::is_directory(root, ec))
    return engine::Error("content folder " + root + " does not exist");
  ContentData c;
  Reader r(fs::path(root) / "data");
  LoadSettings(r, c);
  LoadLanguages(r, c);
  LoadNews(r, c);
  LoadEpisodes(r, c);
  LoadGallery(r, c);
  LoadCatalogue(r, "myvell.json", c.catalogue);
  LoadCatalogue(r, "myvell_test.json", c.testCatalogue);
  LoadFreeApps(r, c);
  LoadOffers(r, c);
  LoadAdmin(r, c);
  // All or nothing: one bad file means no content is returned, so callers never get a partly
  // loaded set. The notices are read after this since reading them cannot fail.
  if (r.Failed()) return engine::Error(r.Error());
  c.notice = r.TextFile("notice.txt");
  // Existence decides, not content: an empty notice_ios.txt gives iOS an empty notice, and only
  // without the file does it share the general one, which must be read first.
  c.noticeIos = fs::exists(fs::path(root) / "data" / "notice_ios.txt", ec)
                    ? r.TextFile("notice_ios.txt")
                    : c.notice;
  return c;
}

std::optional<std::string> FindScript(const std::string& root, const std::string& story, int ch,
                                      int ep, const std::string& lang, bool tester) {
  // story and lang become parts of a path, so they are checked before one is built.
  if (!IsStoryKind(story)) return std::nullopt;
  if (!lang.empty() && !IsValidLang(lang)) return std::nullopt;
  fs::path dir = fs::path(root) / "scripts" / story / std::to_string(ch);
  std::string base = std::to_string(ep);
  // Candidates from most to least specific, with language ranking above the test variant. For
  // episode 3, "en" and a tester they are 3.en.test.txt, 3.en.txt, 3.test.txt and 3.txt; without a
  // language only the last two remain, and a player who is no tester never gets a test name.
  std::vector<std::string> names;
  if (!lang.empty()) {
    if (tester) names.push_back(base + "." + lang + ".test.txt");
    names.push_back(base + "." + lang + ".txt");
  }
  if (tester) names.push_back(base + ".test.txt");
  names.push_back(base + ".txt");
  for (const auto& name : names) {
    std::error_code ec;
    // The first regular file settles it: if it cannot be read the answer is nothing, and later
    // names are not tried.
    if (fs::is_regular_file(dir / name, ec)) return ReadText(dir / name);
  }
  return std::nullopt;
}

}  // namespace server
