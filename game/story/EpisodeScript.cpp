#include "game/story/EpisodeScript.h"

#include <algorithm>

#include "engine/net/Json.h"
#include "game/story/ScriptLine.h"
#include "game/story/TextUnits.h"

namespace game {

std::vector<std::string> SplitScriptLines(std::string_view content) {
  return SplitAt(content, '\n');
}

std::optional<EpisodeScript> ParseEpisodeScript(std::string_view body) {
  auto json = engine::ParseJson(body);
  if (!json || !json->is_object()) return std::nullopt;
  auto data = json->find("data");
  if (data == json->end() || !data->is_array() || data->empty()) return std::nullopt;
  nlohmann::json& record = (*data)[0];
  // The script is the bulk of the reply: taken out of the parsed record, not copied.
  std::optional<std::string> content;
  if (auto it = record.is_object() ? record.find("content") : record.end();
      it != record.end() && it->is_string())
    content = std::move(it->get_ref<std::string&>());
  else
    content = engine::MemberText(record, "content");
  auto story = engine::MemberText(record, "story");
  auto character = engine::MemberText(record, "character");
  auto episode = engine::MemberText(record, "episode");
  auto title = engine::MemberText(record, "title");
  if (!content || !story || !character || !episode || !title) return std::nullopt;

  EpisodeScript script;
  script.story = std::move(*story);
  script.character = std::move(*character);
  script.episode = std::move(*episode);
  script.title = std::move(*title);
  script.content = std::move(*content);
  script.lines = SplitScriptLines(script.content);
  for (const std::string& line : script.lines)
    if (StartsWith(line, "일러스트@")) script.illustrationLine = line;
  return script;
}

}  // namespace game
