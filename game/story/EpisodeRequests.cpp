/*
 * Sends the four episode requests and turns each reply into a plain result for the caller. Every
 * request is a coroutine with the same path: build the fields, await ApiGet or ApiPost, log and
 * return early when the reply failed, then interpret the text or JSON. Story, route and episode
 * are taken by value, so the coroutine keeps its own copies across the wait; the App is only
 * referenced and has to outlive it.
 */
#include "game/story/EpisodeRequests.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "game/common/GameManager.h"
#include "game/common/ServerRequest.h"
#include "game/common/ServerTool.h"
#include "game/shop/CoinRequests.h"

namespace game {

using engine::Cat;
using engine::Log;

engine::Task<std::optional<std::vector<EpisodeEntry>>> RequestEpisodeList(engine::App& app,
                                                                          std::string story,
                                                                          int route) {
  engine::FormFields query = {
      {"story", story}, {"character", std::to_string(route)}, {"uid", ServerTool::GetUID()}};
  Reply reply = co_await ApiGet(app, "a_get_story.php", std::move(query));
  if (reply.Failed()) {
    Log::Warning(Cat("a_get_story : ", reply.error));
    co_return std::nullopt;
  }
  auto json = reply.Json();
  // The order of these tests matters: the body must be an object that contains "data" before [] is
  // used on it.
  if (!json || !json->is_object() || !json->contains("data") || !(*json)["data"].is_array()) {
    Log::Warning(Cat("a_get_story : not an episode list: ", reply.text));
    co_return std::nullopt;
  }
  std::vector<EpisodeEntry> entries;
  for (const auto& member : (*json)["data"]) {
    // One malformed entry rejects the whole list instead of being skipped, so a caller never gets
    // a list with gaps.
    if (!member.is_object()) co_return std::nullopt;
    auto episode = ParseBoundedInt(Member(member, "episode").value_or(""), 0, kMaxEpisode);
    auto character = ParseBoundedInt(Member(member, "character").value_or(""), 0, kRoutes);
    if (!episode || !character) {
      Log::Warning("a_get_story : an entry out of range");
      co_return std::nullopt;
    }
    // A missing title becomes an empty text, and a missing "open" or one other than "1" counts as
    // not opened.
    entries.push_back({*episode, Member(member, "title").value_or(""), *character,
                       Member(member, "open").value_or("") == "1"});
  }
  co_return entries;
}

engine::Task<PreviewReply> RequestPreview(engine::App& app, std::string story, std::string route,
                                          std::string episode) {
  engine::FormFields query = {{"story", story}, {"character", route}, {"episode", episode}};
  if (GameManager::IsGlobal()) {
    query.emplace_back("mode", "global");
    query.emplace_back("lang", GameManager::CurrentLang());
  }
  Reply reply = co_await ApiGet(app, "get_preview.php", std::move(query));
  PreviewReply result;
  if (reply.Failed()) {
    Log::Warning(Cat("get_preview : ", reply.error));
    co_return result;
  }
  // Set before the body is examined, so both early returns below report a refusal; it is cleared
  // once a record is found. A failed request has already returned with refused still false, which
  // is how callers tell the two apart.
  result.refused = true;
  if (reply.body == "fail") {  // compared as sent
    Log::Info("get_preview : fail");
    co_return result;
  }
  auto record = FirstRecord(reply);
  if (!record) {
    Log::Warning(Cat("get_preview : no preview record: ", reply.text));
    co_return result;
  }
  result.refused = false;
  result.preview = EpisodePreview{Member(*record, "title").value_or(""),
                                  Member(*record, "preview").value_or("")};
  co_return result;
}

engine::Task<std::optional<bool>> RequestOpenedCheck(engine::App& app, std::string story,
                                                     std::string route, std::string episode) {
  engine::FormFields query = {{"mode", "getOpenStory"},
                              {"uid", ServerTool::GetUID()},
                              {"story", story},
                              {"ch", route},
                              {"ep", episode}};
  Reply reply = co_await ApiGet(app, "getuser.php", GlobalVariant(std::move(query)));
  if (reply.Failed()) {
    Log::Warning(Cat("getOpenStory : ", reply.error));
    co_return std::nullopt;
  }
  // Another answer, even an empty one, means not opened; nullopt is kept for a failed request.
  co_return reply.text == "true";
}

engine::FormFields OpenEpisodeForm(const std::string& story, const std::string& route,
                                   const std::string& episode) {
  const bool global = GameManager::IsGlobal();
  engine::FormFields form = {{"mode", global ? "set_userOpenStory_global" : "set_userOpenStory"},
                             {"uid", ServerTool::GetUID()},
                             {"service", ServerTool::service},
                             {"story", story},
                             {"ch", route},
                             {"ep", episode}};
  // Appended after the list so that the language stays the last field.
  if (!global) form.emplace_back("lang", "ko");
  return form;
}

engine::Task<bool> RequestOpenEpisode(engine::App& app, std::string story, std::string route,
                                      std::string episode) {
  engine::FormFields form = OpenEpisodeForm(story, route, episode);
  Reply reply = co_await ApiPost(app, "update_coin.php", std::move(form));
  if (reply.Failed()) {
    Log::Warning(Cat("set_userOpenStory : ", reply.error));
    co_return false;
  }
  // A refusal and a failed request both give false; only the log differs.
  if (reply.text != "ok") {
    Log::Info("fail");
    co_return false;
  }
  co_return true;
}

}  // namespace game
