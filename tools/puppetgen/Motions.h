#pragma once
// The motion clips of a character, by clip name.
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/puppetgen/Look.h"

namespace puppetgen {

// "1" idle (looping), "2" nod, "3" surprise, "4" laugh, "5" head shake, "6" shy. Each
// character moves a little differently (a livelier or a calmer variant of the same clip).
std::map<std::string, nlohmann::json> CharacterMotions(const Look& look);

// The built-in "W": "W/1" idle, "W/2" bow, "W/3" surprise, "W/4" laugh.
std::map<std::string, nlohmann::json> BuiltInMotions(const Look& look);

}  // namespace puppetgen
