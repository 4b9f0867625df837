#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Parses a reply body; malformed text gives nullopt, never an exception.
std::optional<nlohmann::json> ParseJson(std::string_view text);

// Reads a record member "as its text": a string as it is, a number as its decimal text
// (integers without a fraction, floats as the shortest text that reads back the same).
// Booleans, null, objects, arrays, a missing member or a record that is no object: nullopt.
std::optional<std::string> MemberText(const nlohmann::json& record, std::string_view name);

// The first record of an array member ("data", "config", ...): the shape most replies take.
// nullopt when json is no object, or the member is missing, no array or empty.
std::optional<nlohmann::json> FirstRecord(const nlohmann::json& json,
                                          std::string_view member = "data");

// Trims spaces, tabs, CR and LF at both ends.
std::string TrimWhitespace(std::string_view text);

}  // namespace engine
