/*
 * Reads and writes the JSON that holds the player's uid, and sorts what it reads into usable,
 * empty or unusable. ReadUidText accepts a uid only if it passes IsUidShape.
 */
#include "game/common/UidFile.h"

#include <nlohmann/json.hpp>

#include "engine/net/Json.h"

namespace game {

namespace {
constexpr size_t kMaxUidLength = 128;

bool IsUidCharacter(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_';
}
}  // namespace

bool IsUidShape(std::string_view uid) {
  if (uid.empty() || uid.size() > kMaxUidLength) return false;
  for (unsigned char c : uid)
    if (!IsUidCharacter(c)) return false;
  return true;
}

// The result starts as Unusable, so each early return reports that. {"uid":"a b"} also ends there,
// with read.uid left empty.
UidFileText ReadUidText(std::string_view text) {
  UidFileText read;
  auto json = engine::ParseJson(text);
  if (!json || !json->is_object()) return read;
  auto it = json->find("uid");
  if (it == json->end() || !it->is_string()) return read;
  const auto& uid = it->get_ref<const std::string&>();
  if (uid.empty()) {
    read.kind = UidFileText::Kind::Empty;
  } else if (IsUidShape(uid)) {
    read.kind = UidFileText::Kind::Uid;
    read.uid = uid;
  }
  return read;
}

std::string UidJson(const std::string& uid) {
  return nlohmann::json{{"uid", uid}}.dump();
}

}  // namespace game
