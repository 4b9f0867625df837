/*
 * Gives the endpoint handlers their common steps: looking up decoded parameters, turning them into
 * checked values and building replies. Handlers that act for a player call RefusePlayer first and
 * return its reply if there is one. An empty result from IntParam or RecordedLang likewise means
 * that the request has to be refused.
 */
#include "server/Api.h"

#include "server/Paths.h"
#include "server/Validate.h"

namespace server {

bool Params::Has(const std::string& name) const {
  for (const auto& [n, v] : values_) {
    if (n == name) return true;
  }
  return false;
}

// An absent name and an empty value look alike here; Has tells them apart.
std::string Params::Get(const std::string& name) const {
  for (const auto& [n, v] : values_) {
    if (n == name) return v;
  }
  return {};
}

Reply Reply::Json(const nlohmann::json& doc) {
  // Stored texts are checked UTF-8; replacing keeps a reply well-formed whatever happens.
  return Reply{200, doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
               "application/json; charset=utf-8"};
}

bool ServiceOk(const Params& p) {
  // A missing service passes; one that is sent, even empty, has to equal kService.
  return !p.Has("service") || p.Get("service") == kService;
}

std::optional<Reply> RefusePlayer(const Context& ctx, const Params& p, bool mustExist) {
  std::string uid = p.Get("uid");
  if (!IsValidUid(uid) || !ServiceOk(p)) return Reply::Fail();
  Store::Standing standing = ctx.store.StandingOf(uid);  // one query for both questions
  if (standing.blocked) return Reply::Fail();
  if (mustExist && !standing.exists) return Reply::Fail();
  return std::nullopt;
}

std::optional<int> IntParam(const Params& p, const std::string& name, int min, int max) {
  auto value = ParseInt(p.Get(name), min, max);
  if (!value) return std::nullopt;
  return static_cast<int>(*value);
}

bool IsMode(const Params& p, const std::string& base) {
  std::string mode = p.Get("mode");
  return mode == base || mode == base + "_global";
}

bool IsGlobal(const Params& p) {
  std::string mode = p.Get("mode");
  // "_global" is 7 characters long, and the size must exceed that, so the bare suffix is not a
  // global mode.
  return mode.size() > 7 && mode.compare(mode.size() - 7, 7, "_global") == 0;
}

std::optional<std::string> RecordedLang(const Params& p) {
  if (!p.Has("lang")) return std::string(IsGlobal(p) ? "" : "ko");
  std::string lang = p.Get("lang");
  if (!IsValidLang(lang)) return std::nullopt;
  return lang;
}

}  // namespace server
