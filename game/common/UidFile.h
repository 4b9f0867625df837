#pragma once
// The uid file's content: a compact JSON object whose string member `uid` is the player's uid.
#include <string>
#include <string_view>

namespace game {

// The shape of every uid this client writes: 1 to 128 letters, digits, '-' and '_'. A uid of
// any other shape (a path, a query, megabytes of text) would only be refused by the server.
bool IsUidShape(std::string_view uid);

struct UidFileText {
  enum class Kind {
    Uid,       // a uid of the client's shape
    Empty,     // `uid` is the empty string: nothing worth keeping
    Unusable,  // not JSON, no string `uid`, or a uid of another shape
  };
  Kind kind = Kind::Unusable;
  std::string uid;  // Kind::Uid only
};

UidFileText ReadUidText(std::string_view text);

// {"uid":"..."} as the file holds it.
std::string UidJson(const std::string& uid);

}  // namespace game
