#pragma once
// Checked reading of untrusted JSON for the model and motion parsers: every accessor reports a
// readable error instead of throwing, and the first error wins. Internal to engine/puppet.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"
#include "engine/puppet/Curve.h"

namespace engine::puppet::detail {

// Parses `text`, refusing oversized input and deep nesting before the JSON library sees it.
Result<nlohmann::json> ParseJsonText(std::string_view text);

// Whether a member must be there (its absence is an error) or may be left out.
enum class Presence { Required, Optional };

class JsonReader {
 public:
  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }
  // Records the first failure; always returns false so callers can `return r.Fail(...)`.
  bool Fail(std::string_view where, std::string_view what);

  // Required or optional (with fallback) members of an object.
  const nlohmann::json* Object(const nlohmann::json& parent, const char* key,
                               std::string_view where, Presence presence);
  const nlohmann::json* Array(const nlohmann::json& parent, const char* key, std::string_view where,
                              Presence presence, std::size_t maxItems);
  std::optional<float> Number(const nlohmann::json& parent, const char* key, std::string_view where,
                              std::optional<float> fallback = std::nullopt);
  std::optional<float> NumberValue(const nlohmann::json& value, std::string_view where);
  std::optional<std::string> Text(const nlohmann::json& parent, const char* key,
                                  std::string_view where,
                                  std::optional<std::string> fallback = std::nullopt);
  std::optional<bool> Flag(const nlohmann::json& parent, const char* key, std::string_view where,
                           bool fallback);
  // A two-number array [a, b].
  bool Pair(const nlohmann::json& parent, const char* key, std::string_view where, float& a,
            float& b, Presence presence);

 private:
  std::string error_;
};

// The only file format version so far, for models and motions.
constexpr int kFormat = 1;

std::optional<Interpolation> ReadInterpolation(JsonReader& r, const nlohmann::json& item,
                                               std::string_view where);
// "keys": [[x, y], ...], non-empty, with strictly increasing x.
std::optional<Curve> ReadKeys(JsonReader& r, const nlohmann::json& item, std::string_view where,
                              std::size_t maxKeys, Interpolation interpolation);

// "parts[3]"
std::string At(std::string_view list, std::size_t index);
std::string Member(std::string_view where, std::string_view key);

}  // namespace engine::puppet::detail
