// get_script.php / get_script_test.php (episode scripts), a_get_story.php (a route's
// episode list) and get_preview.php (the next episode's teaser).
#include "server/Api.h"
#include "server/Validate.h"

namespace server {

using nlohmann::json;

namespace {

// Names one episode: the kind of story, the route and the episode number within it.
struct EpisodeKey {
  std::string story;
  int ch = 0;
  int ep = 0;
};

// Checks only the form and range of the three values. Whether such an episode exists is for the
// caller to find out, through FindScript or FindEpisode.
std::optional<EpisodeKey> ReadKey(const Params& p) {
  EpisodeKey key{p.Get("story")};
  auto ch = IntParam(p, "character", 0, rules::kRoutes);
  auto ep = IntParam(p, "episode", 0, rules::kMaxEpisode);
  if (!IsStoryKind(key.story) || !ch || !ep) return std::nullopt;
  key.ch = *ch;
  key.ep = *ep;
  return key;
}

// The language a content request asks for: "" (home) for the plain form, the lang value
// for the given global mode; nothing for any other mode or a global form without a lang.
std::optional<std::string> ContentLang(const Params& p, const std::string& globalMode) {
  std::string mode = p.Get("mode");
  if (mode.empty()) return std::string();
  if (mode != globalMode) return std::nullopt;
  std::string lang = p.Get("lang");
  if (!IsValidLang(lang)) return std::nullopt;
  return lang;
}

}  // namespace

Reply HandleScript(const Context& ctx, const Params& p, bool testEndpoint) {
  if (testEndpoint) {
    // A reply from HandleListMode ends the request here; without one, the test endpoint goes on as
    // an ordinary script request.
    if (auto reply = HandleListMode(ctx, p)) return *reply;
  }
  auto lang = ContentLang(p, "get_global");
  auto key = ReadKey(p);
  if (!lang || !key) return Reply::Fail();
  auto text = FindScript(ctx.contentRoot, key->story, key->ch, key->ep, *lang, testEndpoint);
  if (!text) return Reply::Fail();
  // The text comes from FindScript and the title from the catalogue. An episode the catalogue
  // lacks is therefore still served, with an empty title.
  const Episode* episode = ctx.content.FindEpisode(key->story, key->ch, key->ep);
  json record = {{"content", *text},
                 {"story", key->story},
                 {"character", std::to_string(key->ch)},
                 {"episode", std::to_string(key->ep)},
                 {"title", episode != nullptr ? episode->title.Get(*lang) : ""}};
  return Reply::Json({{"data", json::array({record})}});
}

Reply HandleStoryList(const Context& ctx, const Params& p) {
  if (auto refused = RefusePlayer(ctx, p)) return *refused;
  std::string story = p.Get("story");
  auto ch = IntParam(p, "character", 0, rules::kRoutes);
  if (!IsStoryKind(story) || !ch) return Reply::Fail();
  // Fetched once for the whole story kind, so the loop looks episodes up in memory instead of
  // asking the store for each one.
  auto opened = ctx.store.OpenedEpisodes(p.Get("uid"), story);
  json data = json::array();
  for (const auto& e : ctx.content.episodes) {
    // The catalogue holds every story and route in one list; entries keep its order in the reply.
    if (e.story != story || e.ch != *ch) continue;
    // A free episode counts as open even when the player has no record of it; any other needs its
    // route and episode pair among the opened ones.
    bool open = e.free || opened.count({e.ch, e.ep}) != 0;
    // No language is read from this request, so the titles are the "ko" ones.
    data.push_back({{"episode", std::to_string(e.ep)},
                    {"title", e.title.Get("ko")},
                    {"character", std::to_string(e.ch)},
                    {"story", e.story},
                    {"open", open ? "1" : "0"}});
  }
  return Reply::Json({{"data", data}});
}

// The plain form gives the home language, and mode "global" needs a valid lang; HandleScript calls
// its global mode "get_global".
Reply HandlePreview(const Context& ctx, const Params& p) {
  auto lang = ContentLang(p, "global");
  auto key = ReadKey(p);
  if (!lang || !key) return Reply::Fail();
  const Episode* e = ctx.content.FindEpisode(key->story, key->ch, key->ep);
  // Title and teaser both come from the catalogue entry, so an unknown episode fails here, whereas
  // HandleScript can do without the entry.
  if (e == nullptr) return Reply::Fail();
  json record = {{"title", e->title.Get(*lang)},
                 {"preview", e->preview.Get(*lang)},
                 {"story", e->story},
                 {"character", std::to_string(e->ch)},
                 {"episode", std::to_string(e->ep)}};
  return Reply::Json({{"data", json::array({record})}});
}

}  // namespace server
