#pragma once
// The three kinds of story and where an episode's bundles live, as the game asks for them, the
// server checks them and the content linter predicts them.
//
//   auto kind = rules::StoryKindNamed(request.story);   // nullopt: not a story kind
//   std::string folder = rules::EpisodeFolder(*kind, "2", "3");  // "m-2-3"
#include <optional>
#include <string>
#include <string_view>

namespace rules {

enum class StoryKind { Prologue, Main, Side };

// "prologue", "main" or "side"; nullopt for any other text.
constexpr std::optional<StoryKind> StoryKindNamed(std::string_view name) {
  if (name == "prologue") return StoryKind::Prologue;
  if (name == "main") return StoryKind::Main;
  if (name == "side") return StoryKind::Side;
  return std::nullopt;
}

// The kind's name as the wire and the save records carry it.
constexpr std::string_view StoryKindName(StoryKind kind) {
  switch (kind) {
    case StoryKind::Prologue:
      return "prologue";
    case StoryKind::Side:
      return "side";
    case StoryKind::Main:
      break;
  }
  return "main";
}

// The resource folder of an episode: "prologue", "m-" route "-" episode for a main episode,
// "s-" route "-" number for a side story.
inline std::string EpisodeFolder(StoryKind kind, std::string_view route, std::string_view episode) {
  if (kind == StoryKind::Prologue) return "prologue";
  std::string folder = kind == StoryKind::Side ? "s-" : "m-";
  folder.append(route).append("-").append(episode);
  return folder;
}

}  // namespace rules
