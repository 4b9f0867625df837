// get_config.php, init.php and the list modes of get_script_test.php.
#include "server/Api.h"
#include "server/Paths.h"
#include "server/Validate.h"
#include "server/admin/NoticeBoard.h"

namespace server {

using nlohmann::json;

// Without a mode this reports the asset address, and with "error" it stores a client's log. Other
// modes fail.
Reply HandleGetConfig(const Context& ctx, const Params& p) {
  std::string mode = p.Get("mode");
  if (mode.empty()) {
    // The nested braces give an array holding one object: {"config": [{"asset_url": ...}]}.
    return Reply::Json({{"config", json::array({{{"asset_url", ctx.assetUrl}}})}});
  }
  if (mode != "error") return Reply::Fail();
  // Error logs are kept from any client, blocked ones included: they are diagnostics, not
  // acts for a player. Texts are capped, never refused for their length.
  std::string uid = TruncateUtf8(p.Get("uid"), 128);
  std::string text = TruncateUtf8(p.Get("error_log"), 8000);
  // Get returns empty text for a missing parameter too, so Has is needed to tell a missing log
  // from an empty one. Control characters are allowed in the log text but not in the uid.
  if (!p.Has("error_log") || !IsCleanText(uid, 128, ControlChars::Refused) ||
      !IsCleanText(text, 8000, ControlChars::Allowed)) {
    return Reply::Fail();
  }
  std::string service = TruncateUtf8(p.Get("service"), 64);
  if (!IsCleanText(service, 64, ControlChars::Refused)) return Reply::Fail();
  return ctx.store.AddErrorLog(uid, service, text) ? Reply::Plain("ok") : Reply::Fail();
}

Reply HandleInit(const Context& ctx, const Params&) {
  json langs = json::array();
  for (const auto& lang : ctx.content.languages) {
    // rfind with position 0 tests just the start of the text. An image such as "ko.png" gets this
    // server's asset address in front; a full address is passed on unchanged.
    bool absolute = lang.image.rfind("http://", 0) == 0 || lang.image.rfind("https://", 0) == 0;
    std::string image = absolute ? lang.image : ctx.baseUrl + kAssetBase + lang.image;
    langs.push_back({{"state", lang.state}, {"image", image}});
  }
  return Reply::Json({{"update", ctx.notices.Update()}, {"lang", langs}});
}

namespace {

Reply ContentRecord(const std::string& text) {
  return Reply::Json({{"data", json::array({{{"content", text}}})}});
}

// The line break goes between uids, not after the last: two give "a\nb", and an empty list gives
// empty text.
std::string JoinLines(const std::vector<std::string>& uids) {
  std::string text;
  for (size_t i = 0; i < uids.size(); ++i) {
    if (i > 0) text += '\n';
    text += uids[i];
  }
  return text;
}

}  // namespace

std::optional<Reply> HandleListMode(const Context& ctx, const Params& p) {
  std::string mode = p.Get("mode");
  if (mode == "blackuser") return ContentRecord(JoinLines(ctx.store.ListUids(UidList::Blocked)));
  if (mode == "testuid") return ContentRecord(JoinLines(ctx.store.ListUids(UidList::Testers)));
  if (mode == "getNotice") return ContentRecord(ctx.notices.Notice());
  if (mode == "getNotice_ios") return ContentRecord(ctx.content.noticeIos);
  if (mode == "getNews") {
    auto banners = ctx.notices.Banners();
    // With no banners, or with the news switched off, the answer is this plain text in place of
    // JSON.
    if (banners.empty() || !ctx.notices.NewsShown()) return Reply::Plain("없다");
    json data = json::array();
    for (const auto& item : banners) {
      data.push_back({{"note", item.note}, {"content", item.content}});
    }
    return Reply::Json({{"data", data}});
  }
  // An unknown mode is not a failure here; the empty result leaves it to the caller.
  return std::nullopt;
}

}  // namespace server
