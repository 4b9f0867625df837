#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "rules/GameRules.h"
#include "server/Content.h"
#include "server/Store.h"

namespace server {

class Metrics;
namespace admin {
class NoticeBoard;
}

// Decoded query and form values of one request (query first, then form, in order).
class Params {
 public:
  void Add(std::string name, std::string value) {
    values_.emplace_back(std::move(name), std::move(value));
  }
  bool Has(const std::string& name) const;
  // The first value of name, "" when absent.
  std::string Get(const std::string& name) const;

 private:
  std::vector<std::pair<std::string, std::string>> values_;
};

struct Reply {
  int status = 200;
  std::string body;
  std::string contentType = "text/plain; charset=utf-8";
  // A file's bytes shared with the file cache; sent in place of body when set.
  std::shared_ptr<const std::string> file = nullptr;

  static Reply Plain(std::string text) { return Reply{200, std::move(text)}; }
  static Reply Fail() { return Plain("fail"); }
  static Reply Json(const nlohmann::json& doc);
  static Reply Error(int status, std::string text) { return Reply{status, std::move(text)}; }
};

// What a handler works with. baseUrl is "http://host:port" of this server as configured
// (never what a request's Host header says); URLs the server hands out are built on it.
struct Context {
  const ContentData& content;
  Store& store;
  const std::string& contentRoot;
  std::string assetUrl;  // what get_config.php reports
  std::string baseUrl;
  std::string offerwallKey;     // what the offerwall service's postback must carry
  admin::NoticeBoard& notices;  // the notice, the news and the update version as operators set them
  Metrics& metrics;
};

// Refusals shared by the handlers that act for a player: a missing or malformed uid, a
// blocked uid, a service other than ours and, with mustExist, a uid without a player.
std::optional<Reply> RefusePlayer(const Context& ctx, const Params& p, bool mustExist = true);
bool ServiceOk(const Params& p);

// An integer parameter within [min, max], or nothing.
std::optional<int> IntParam(const Params& p, const std::string& name, int min, int max);

// The mode is base or its global variant base + "_global".
bool IsMode(const Params& p, const std::string& base);
bool IsGlobal(const Params& p);

// The language a write records: the lang value when sent (nothing when it is malformed),
// else "ko" for the plain form and "" for a global form that does not name it.
std::optional<std::string> RecordedLang(const Params& p);

// One handler per endpoint file under the game API base.
Reply HandleGetConfig(const Context& ctx, const Params& p);
Reply HandleInit(const Context& ctx, const Params& p);
Reply HandleGetUser(const Context& ctx, const Params& p);
Reply HandleSignup(const Context& ctx, const Params& p);
// The admin lists and notices that "get_script_test.php" answers by mode ("blackuser",
// "testuid", "getNews", "getNotice", "getNotice_ios"); nothing for other modes.
std::optional<Reply> HandleListMode(const Context& ctx, const Params& p);
Reply HandleScript(const Context& ctx, const Params& p, bool testEndpoint);
Reply HandleStoryList(const Context& ctx, const Params& p);
Reply HandlePreview(const Context& ctx, const Params& p);
Reply HandleSetProceed(const Context& ctx, const Params& p);
Reply HandleUpdateProceed(const Context& ctx, const Params& p);
Reply HandleUpdateCoin(const Context& ctx, const Params& p);
Reply HandleMyVell(const Context& ctx, const Params& p);
// The sister service's free-app list.
Reply HandleFreeCoin(const Context& ctx, const Params& p);

}  // namespace server
