#include "game/story/EpisodeScript.h"

#include <algorithm>

#include "engine/core/Split.h"
#include "engine/net/Json.h"
#include "game/story/EpisodeReply.h"
#include "game/story/ScriptLine.h"
#include "game/story/TextUnits.h"

namespace game {

std::vector<std::string> SplitScriptLines(std::string_view content) {
  return engine::SplitAt(content, '\n');
}

namespace {

// What starts an illustration line; the script's last one is kept whole.
constexpr std::string_view kIllustration = rules::CommandPrefix(LineKind::Illustration);

// The reply read into a document: for what the quick reader leaves alone.
std::optional<EpisodeScript> ParseWithDocument(std::string_view body) {
  auto json = engine::ParseJson(body);
  if (!json || !json->is_object()) return std::nullopt;
  auto data = json->find("data");
  if (data == json->end() || !data->is_array() || data->empty()) return std::nullopt;
  nlohmann::json& record = (*data)[0];
  // The script is the bulk of the reply: taken out of the parsed record, not copied.
  std::optional<std::string> content;
  // Only a member that is a string can be moved from; a missing or other value goes to MemberText.
  // After the move the record's "content" must not be read again.
  if (auto it = record.is_object() ? record.find("content") : record.end();
      it != record.end() && it->is_string())
    content = std::move(it->get_ref<std::string&>());
  else
    content = engine::MemberText(record, "content");
  auto story = engine::MemberText(record, "story");
  auto character = engine::MemberText(record, "character");
  auto episode = engine::MemberText(record, "episode");
  auto title = engine::MemberText(record, "title");
  // Only an absent member fails the record; one that is present but empty is accepted.
  if (!content || !story || !character || !episode || !title) return std::nullopt;

  EpisodeScript script;
  script.story = std::move(*story);
  script.character = std::move(*character);
  script.episode = std::move(*episode);
  script.title = std::move(*title);
  script.content = std::move(*content);
  return script;
}

}  // namespace

std::optional<EpisodeScript> ParseEpisodeScript(std::string_view body) {
  if (std::optional<EpisodeScript> script = ReadEpisodeReply(body)) return script;  // cut too
  std::optional<EpisodeScript> script = ParseWithDocument(body);
  if (!script) return std::nullopt;
  // Cut once, into a list sized once.
  std::string_view content = script->content;
  script->lines.reserve(static_cast<size_t>(std::count(content.begin(), content.end(), '\n')) + 1);
  size_t start = 0;
  for (;;) {
    size_t cut = content.find('\n', start);
    std::string_view line =
        content.substr(start, cut == std::string_view::npos ? cut : cut - start);
    script->lines.emplace_back(line);
    if (StartsWith(line, kIllustration)) script->illustrationLine = std::string(line);
    if (cut == std::string_view::npos) break;
    start = cut + 1;
  }
  return script;
}

}  // namespace game
