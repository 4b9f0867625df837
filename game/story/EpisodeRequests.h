#pragma once
// The requests about episodes: a route's episode list (the lobby's list shows it), the next
// episode's preview, whether the player opened an episode, and opening one (after its coins
// were spent). Replies are range-checked; an entry out of range makes the reply count as
// failed.
//
//   auto list = co_await RequestEpisodeList(app(), "main", 2);   // nullopt: failed
//   for (const EpisodeEntry& e : *list) ... e.episode, e.title, e.open
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "engine/net/HttpClient.h"
#include "rules/GameRules.h"

namespace engine {
class App;
}

namespace game {

using rules::kMaxEpisode;
using rules::kRoutes;

struct EpisodeEntry {
  int episode = 0;
  std::string title;
  int character = 0;  // the route
  bool open = false;  // the player opened it ("1")
};

// GET "a_get_story.php?story=..&character=..&uid=.." (one form for every language).
engine::Task<std::optional<std::vector<EpisodeEntry>>> RequestEpisodeList(engine::App& app,
                                                                          std::string story,
                                                                          int route);

struct EpisodePreview {
  std::string title;    // the next episode's title
  std::string preview;  // its teaser text
};
struct PreviewReply {
  std::optional<EpisodePreview> preview;  // none: failed or refused
  bool refused = false;                   // the server has no such episode ("fail" or no record)
};
// GET "get_preview.php?story=..&character=..&episode=.." (+ "&mode=global&lang=.." abroad).
engine::Task<PreviewReply> RequestPreview(engine::App& app, std::string story, std::string route,
                                          std::string episode);

// GET "getuser.php?mode=getOpenStory&uid=..&story=..&ch=..&ep=.." (global: "_global" + lang).
// nullopt when the request failed; otherwise whether the reply is "true".
engine::Task<std::optional<bool>> RequestOpenedCheck(engine::App& app, std::string story,
                                                     std::string route, std::string episode);

// The opening's form: mode "set_userOpenStory" (+ lang "ko") or "set_userOpenStory_global"
// (no lang), fields in the order the server reads them.
engine::FormFields OpenEpisodeForm(const std::string& story, const std::string& route,
                                   const std::string& episode);

// POST "update_coin.php" with OpenEpisodeForm. True when the server answered "ok".
engine::Task<bool> RequestOpenEpisode(engine::App& app, std::string story, std::string route,
                                      std::string episode);

}  // namespace game
