/*
 * Keeps the notice, the update version, the news switch and the banner list as rows of
 * game_settings, with uploaded pictures in banner_pictures. A getter reads the stored row and
 * falls back to a default when there is none, so a setting takes effect from its first write. Each
 * setter checks its input, then reads the old value, writes the new one and records both in the
 * audit log through one RunWrite call. The banner changes share EditBanners, which rewrites the
 * list as a whole.
 */
#include "server/admin/NoticeBoard.h"

#include <sodium.h>

#include <nlohmann/json.hpp>

#include "server/Validate.h"
#include "server/admin/AuditLog.h"
#include "server/admin/Secrets.h"

namespace server::admin {

using nlohmann::json;

namespace {

// AddBanner puts this in front of its names and IsUploadName tests for it, so the two must stay in
// step.
constexpr const char* kUploadPrefix = "up-";
constexpr size_t kMaxNoticeBytes = 8000;
constexpr size_t kMaxLinkBytes = 2048;

// Goes by the leading bytes, not by a file name or a declared type. The rest of the picture is not
// decoded, and any other beginning gives an empty string.
std::string PictureType(const std::string& bytes) {
  if (bytes.rfind("\x89PNG\r\n\x1a\n", 0) == 0) return "image/png";
  if (bytes.rfind("\xff\xd8\xff", 0) == 0) return "image/jpeg";
  return {};
}

std::string ToBase64(const std::string& bytes) {
  // The library's length counts a terminating NUL: 3 bytes need 4 characters and so a buffer of 5,
  // cut back to 4 below.
  std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  out.pop_back();  // the terminating NUL
  return out;
}

std::optional<std::string> FromBase64(const std::string& text) {
  // Decoded bytes are fewer than the characters they came from, so the text's size is room enough;
  // length then cuts the rest off.
  std::string out(text.size(), '\0');
  size_t length = 0;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(),
                        text.size(), nullptr, &length, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0) {
    return std::nullopt;
  }
  out.resize(length);
  return out;
}

std::string BannersJson(const std::vector<NewsItem>& list) {
  json doc = json::array();
  for (const auto& item : list) doc.push_back({{"note", item.note}, {"content", item.content}});
  // With the replace handler, invalid UTF-8 becomes U+FFFD; the default handler would throw.
  return doc.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

bool IsBannerLink(const std::string& link) {
  bool web = link.rfind("http://", 0) == 0 || link.rfind("https://", 0) == 0;
  return web && IsCleanText(link, kMaxLinkBytes, ControlChars::Refused) &&
         link.find(' ') == std::string::npos;
}

bool NoticeBoard::IsUploadName(const std::string& name) {
  return name.rfind(kUploadPrefix, 0) == 0;
}

// No value means the setting was never stored, which callers must keep apart from a stored empty
// string.
std::optional<std::string> NoticeBoard::Setting(Connection& conn, const std::string& name) {
  auto s = conn.Prepare("SELECT value FROM game_settings WHERE name = ?1");
  s.Bind(1, name);
  if (!s.Step()) return std::nullopt;
  return s.Text(0);
}

void NoticeBoard::Put(Connection& conn, const std::string& name, const std::string& value) {
  auto s = conn.Prepare(
      "INSERT INTO game_settings (name, value) VALUES (?1, ?2) "
      "ON CONFLICT (name) DO UPDATE SET value = excluded.value");
  s.Bind(1, name).Bind(2, value).Run();
}

std::string NoticeBoard::Notice() {
  auto conn = store_.database().Acquire();
  // A notice saved as empty stays empty; only a missing row brings back the built one.
  return Setting(*conn, "notice").value_or(content_.notice);
}

std::string NoticeBoard::Update() {
  auto conn = store_.database().Acquire();
  return Setting(*conn, "update").value_or(update_);
}

bool NoticeBoard::NewsShown() {
  auto conn = store_.database().Acquire();
  // Shown until set otherwise; any stored word but "shown" hides the news.
  return Setting(*conn, "news").value_or("shown") == "shown";
}

std::vector<NewsItem> NoticeBoard::BannersIn(Connection& conn) {
  auto stored = Setting(conn, "banners");
  // Only a missing row gives the built list. A stored "[]" is an empty list, so removing the last
  // banner does not bring the built ones back.
  if (!stored) return content_.news;
  std::vector<NewsItem> list;
  // Exceptions are off, so broken JSON yields a discarded value, which is not an array and ends in
  // the same StorageError.
  json doc = json::parse(*stored, nullptr, false);
  if (!doc.is_array()) throw StorageError("the stored banner list is not a JSON array");
  for (const auto& item : doc) {
    // The object test must come first, as value() throws on other types. A missing key reads as
    // null and so fails the string test.
    if (!item.is_object() || !item.value("note", json()).is_string() ||
        !item.value("content", json()).is_string()) {
      throw StorageError("a stored banner is not a note and a link");
    }
    list.push_back({item["note"].get<std::string>(), item["content"].get<std::string>()});
  }
  return list;
}

std::vector<NewsItem> NoticeBoard::Banners() {
  auto conn = store_.database().Acquire();
  return BannersIn(*conn);
}

// No value means no such picture; a stored one that cannot be decoded throws instead.
std::optional<NoticeBoard::Picture> NoticeBoard::UploadedPicture(const std::string& name) {
  auto conn = store_.database().Acquire();
  auto s = conn->Prepare("SELECT type, data FROM banner_pictures WHERE name = ?1");
  s.Bind(1, name);
  if (!s.Step()) return std::nullopt;
  auto bytes = FromBase64(s.Text(1));
  if (!bytes) throw StorageError("a stored banner picture is not base64");
  return Picture{s.Text(0), std::move(*bytes)};
}

bool NoticeBoard::SetNotice(const std::string& by, const std::string& text) {
  if (!IsCleanText(text, kMaxNoticeBytes, ControlChars::Allowed)) return false;
  store_.RunWrite([&](Connection& conn) {
    // Read in the same write as the change, so that the audit entry shows the value this write
    // replaced.
    std::string before = Setting(conn, "notice").value_or(content_.notice);
    Put(conn, "notice", text);
    // The fields follow AuditEntry's order: id 0 is ignored by the insert, and the empty time is
    // filled in by RecordAudit.
    RecordAudit(conn, {0, "", by, "set notice", "getNotice", before, text, ""});
    return WriteResult::Ok;
  });
  return true;
}

bool NoticeBoard::SetUpdate(const std::string& by, const std::string& version) {
  if (!IsDecimalNumber(version) || version.size() > 16) return false;
  store_.RunWrite([&](Connection& conn) {
    std::string before = Setting(conn, "update").value_or(update_);
    Put(conn, "update", version);
    RecordAudit(conn, {0, "", by, "set update version", "init.php", before, version, ""});
    return WriteResult::Ok;
  });
  return true;
}

void NoticeBoard::SetNewsShown(const std::string& by, bool shown) {
  store_.RunWrite([&](Connection& conn) {
    std::string before = Setting(conn, "news").value_or("shown");
    std::string after = shown ? "shown" : "none";
    Put(conn, "news", after);
    // The log uses its own words, not the stored "shown" and "none"; a change to one does not
    // carry over to the other.
    RecordAudit(conn, {0, "", by, "set news", "getNews", before == "shown" ? "banners" : "없다",
                       shown ? "banners" : "없다", ""});
    return WriteResult::Ok;
  });
}

// Runs edit on a copy of the current list. If it returns false, neither the list nor an audit
// entry is written. The first successful edit stores the whole list, built banners included, and
// from then on later changes to the built list no longer show.
bool NoticeBoard::EditBanners(
    const std::string& by, const std::string& action,
    const std::function<bool(std::vector<NewsItem>&, Connection&)>& edit) {
  WriteResult result = store_.RunWrite([&](Connection& conn) {
    std::vector<NewsItem> list = BannersIn(conn);
    std::string before = BannersJson(list);
    if (!edit(list, conn)) return WriteResult::Refused;
    std::string after = BannersJson(list);
    Put(conn, "banners", after);
    RecordAudit(conn, {0, "", by, action, "getNews", before, after, ""});
    return WriteResult::Ok;
  });
  return result == WriteResult::Ok;
}

std::string NoticeBoard::AddBanner(const std::string& by, const std::string& bytes,
                                   const std::string& link) {
  // An empty result means refused: an unknown picture type, too many bytes or a bad link.
  std::string type = PictureType(bytes);
  if (type.empty() || bytes.size() > kMaxPictureBytes || !IsBannerLink(link)) return {};
  // The client keeps a banner picture by its name forever: a new picture needs a new name.
  std::string name =
      kUploadPrefix + TokenDigest(bytes).substr(0, 16) + (type == "image/png" ? ".png" : ".jpg");
  bool ok = EditBanners(by, "add banner", [&](std::vector<NewsItem>& list, Connection& conn) {
    // The name comes from the bytes, so the same picture added again has the same name and keeps
    // its stored row, while the list gains another entry. Using the edit's connection puts picture
    // and list entry into one write.
    auto s = conn.Prepare(
        "INSERT INTO banner_pictures (name, type, data, created_at) VALUES (?1, ?2, ?3, ?4) "
        "ON CONFLICT (name) DO NOTHING");
    s.Bind(1, name).Bind(2, type).Bind(3, ToBase64(bytes)).Bind(4, UtcNowText()).Run();
    list.push_back({name, link});
    return true;
  });
  return ok ? name : std::string();
}

bool NoticeBoard::MoveBanner(const std::string& by, size_t index, const std::string& note,
                             bool up) {
  return EditBanners(by, up ? "move banner up" : "move banner down",
                     [&](std::vector<NewsItem>& list, Connection&) {
                       // The index may come from a page drawn before another change. Requiring the
                       // note to match as well refuses the request when a different banner now
                       // stands there.
                       if (index >= list.size() || list[index].note != note) return false;
                       // For index 0 going up this wraps to a huge number, which the next line
                       // refuses before it is used. With 3 banners, moving index 2 down gives 3
                       // and is refused too.
                       size_t other = up ? index - 1 : index + 1;
                       if ((up && index == 0) || other >= list.size()) return false;
                       std::swap(list[index], list[other]);
                       return true;
                     });
}

bool NoticeBoard::SetBannerLink(const std::string& by, size_t index, const std::string& note,
                                const std::string& link) {
  if (!IsBannerLink(link)) return false;
  return EditBanners(by, "set banner link", [&](std::vector<NewsItem>& list, Connection&) {
    if (index >= list.size() || list[index].note != note) return false;
    list[index].content = link;
    return true;
  });
}

// Only the list entry goes. The picture's row stays in banner_pictures, so UploadedPicture still
// finds it by name.
bool NoticeBoard::RemoveBanner(const std::string& by, size_t index, const std::string& note) {
  return EditBanners(by, "remove banner", [&](std::vector<NewsItem>& list, Connection&) {
    if (index >= list.size() || list[index].note != note) return false;
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
  });
}

}  // namespace server::admin
