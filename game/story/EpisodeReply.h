#pragma once
// A quick reader of the script reply: it walks the JSON text once, checking all of it, and keeps
// only the five members of the first record, without building a document.
#include <optional>
#include <string_view>

#include "game/story/EpisodeScript.h"

namespace game {

// The record as ParseEpisodeScript gives it, or nothing when this reader is not sure: a body
// that is not JSON, has no usable record, or has anything it leaves to the full parser (a
// number where a text is expected, a key twice, a byte order mark, very deep nesting).
std::optional<EpisodeScript> ReadEpisodeReply(std::string_view body);

}  // namespace game
