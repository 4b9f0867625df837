/*
 * Turns text into a JSON tree and reads typed, bounded values out of it for the puppet parsers.
 * ParseJsonText checks size and nesting on the raw text, then builds the tree. The JsonReader
 * accessors look up a key, check its type and limits, and hand back an empty or false result on
 * failure. They share error_, which keeps the first message, so a caller can stop at once or ask
 * Failed() later. Member and At build the path that goes in front of a message, such as
 * parameters[3].min.
 */
#include "engine/puppet/JsonRead.h"

#include <cmath>

namespace engine::puppet::detail {
namespace {

constexpr std::size_t kMaxTextBytes = 16 * 1024 * 1024;
constexpr int kMaxDepth = 32;
constexpr double kMaxMagnitude = 1e6;  // keeps every sum and product of model values finite
constexpr std::size_t kMaxTextLength = 256;

const char* TypeName(const nlohmann::json& value) {
  return value.type_name();
}

}  // namespace

Result<nlohmann::json> ParseJsonText(std::string_view text) {
  if (text.size() > kMaxTextBytes) {
    return Error("file too large");
  }
  // This scan does not validate anything, it only counts open brackets outside strings. {"a":"[["}
  // reaches depth 1, because the two brackets inside the string are skipped.
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      // A backslash shields just the next character. In "a\"[" the escaped quote does not end the
      // string, so the bracket after it is not counted.
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // 32 open levels pass, the 33rd fails.
      if (++depth > kMaxDepth) {
        return Error("nested too deeply");
      }
    } else if (c == ']' || c == '}') {
      // Stray closers can push the count below zero; the parse below rejects such text.
      --depth;
    }
  }
  // The final false turns exceptions off, so a syntax error comes back as a discarded value.
  auto value = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (value.is_discarded()) {
    return Error("not valid JSON");
  }
  // find() on a non-object behaves as if the key were absent, so without this test an array at the
  // top would be reported as a missing member.
  if (!value.is_object()) {
    return Error("top level is not an object");
  }
  return value;
}

// Later failures leave the first message alone, so the report names the cause and not what
// followed from it.
bool JsonReader::Fail(std::string_view where, std::string_view what) {
  if (error_.empty()) {
    error_ = std::string(where);
    if (!error_.empty()) error_ += ": ";
    error_ += what;
  }
  return false;
}

// Null means either absent and optional, or failed with an error recorded; after passing Optional,
// Failed() tells the two apart. The pointer refers into `parent`, so it is valid only as long as
// that tree is.
const nlohmann::json* JsonReader::Object(const nlohmann::json& parent, const char* key,
                                         std::string_view where, Presence presence) {
  auto found = parent.find(key);
  if (found == parent.end()) {
    if (presence == Presence::Required) Fail(Member(where, key), "missing");
    return nullptr;
  }
  if (!found->is_object()) {
    Fail(Member(where, key), std::string("expected an object, got ") + TypeName(*found));
    return nullptr;
  }
  return &*found;
}

// Null has the same two meanings as in Object. The size is checked here so that callers can loop
// and reserve without a limit of their own; exactly maxItems entries pass.
const nlohmann::json* JsonReader::Array(const nlohmann::json& parent, const char* key,
                                        std::string_view where, Presence presence,
                                        std::size_t maxItems) {
  auto found = parent.find(key);
  if (found == parent.end()) {
    if (presence == Presence::Required) Fail(Member(where, key), "missing");
    return nullptr;
  }
  if (!found->is_array()) {
    Fail(Member(where, key), std::string("expected an array, got ") + TypeName(*found));
    return nullptr;
  }
  if (found->size() > maxItems) {
    Fail(Member(where, key), "more than " + std::to_string(maxItems) + " entries");
    return nullptr;
  }
  return &*found;
}

// The range is tested on the double, before narrowing: 1e6 passes, 1000001 fails. Array elements
// come here directly, since they have no key to look up.
std::optional<float> JsonReader::NumberValue(const nlohmann::json& value, std::string_view where) {
  if (!value.is_number()) {
    Fail(where, std::string("expected a number, got ") + TypeName(value));
    return std::nullopt;
  }
  double v = value.get<double>();
  if (!std::isfinite(v) || std::fabs(v) > kMaxMagnitude) {
    Fail(where, "number out of range");
    return std::nullopt;
  }
  return static_cast<float>(v);
}

// The fallback covers an absent key only. A key that is present with null or a string is an error
// even if a fallback was given.
std::optional<float> JsonReader::Number(const nlohmann::json& parent, const char* key,
                                        std::string_view where, std::optional<float> fallback) {
  auto found = parent.find(key);
  if (found == parent.end()) {
    if (!fallback) Fail(Member(where, key), "missing");
    return fallback;
  }
  return NumberValue(*found, Member(where, key));
}

std::optional<std::string> JsonReader::Text(const nlohmann::json& parent, const char* key,
                                            std::string_view where,
                                            std::optional<std::string> fallback) {
  auto found = parent.find(key);
  if (found == parent.end()) {
    if (!fallback) Fail(Member(where, key), "missing");
    return fallback;
  }
  if (!found->is_string()) {
    Fail(Member(where, key), std::string("expected a string, got ") + TypeName(*found));
    return std::nullopt;
  }
  // Borrowing the string lets the length be checked before anything is copied. size() counts
  // bytes, so non-ASCII text reaches the limit with fewer characters.
  const auto& text = found->get_ref<const std::string&>();
  if (text.size() > kMaxTextLength) {
    Fail(Member(where, key), "text too long");
    return std::nullopt;
  }
  return text;
}

// An empty result means a wrong type, not false, so test the optional before its value.
std::optional<bool> JsonReader::Flag(const nlohmann::json& parent, const char* key,
                                     std::string_view where, bool fallback) {
  auto found = parent.find(key);
  if (found == parent.end()) return fallback;
  if (!found->is_boolean()) {
    Fail(Member(where, key), std::string("expected true or false, got ") + TypeName(*found));
    return std::nullopt;
  }
  return found->get<bool>();
}

// `a` and `b` are written only once both numbers are good. When an optional pair is absent they
// keep what the caller put there, which is how a default pivot of 0.5 survives.
bool JsonReader::Pair(const nlohmann::json& parent, const char* key, std::string_view where,
                      float& a, float& b, Presence presence) {
  auto found = parent.find(key);
  if (found == parent.end())
    return presence == Presence::Required ? Fail(Member(where, key), "missing") : true;
  if (!found->is_array() || found->size() != 2)
    return Fail(Member(where, key), "expected an array of two numbers");
  auto first = NumberValue((*found)[0], Member(where, key));
  auto second = NumberValue((*found)[1], Member(where, key));
  if (!first || !second) return false;
  a = *first;
  b = *second;
  return true;
}

std::optional<Interpolation> ReadInterpolation(JsonReader& r, const nlohmann::json& item,
                                               std::string_view where) {
  auto name = r.Text(item, "interpolation", where, std::string("linear"));
  if (!name) return std::nullopt;
  if (*name == "linear") return Interpolation::Linear;
  if (*name == "step") return Interpolation::Step;
  r.Fail(Member(where, "interpolation"), "expected \"linear\" or \"step\"");
  return std::nullopt;
}

// "keys": [[x, y], ...] with strictly increasing x.
std::optional<Curve> ReadKeys(JsonReader& r, const nlohmann::json& item, std::string_view where,
                              std::size_t maxKeys, Interpolation interpolation) {
  const nlohmann::json* keys = r.Array(item, "keys", where, Presence::Required, maxKeys);
  if (!keys) return std::nullopt;
  if (keys->empty()) {
    r.Fail(Member(where, "keys"), "no keys");
    return std::nullopt;
  }
  std::vector<CurveKey> out;
  out.reserve(keys->size());
  for (std::size_t i = 0; i < keys->size(); ++i) {
    const nlohmann::json& key = (*keys)[i];
    std::string at = At(Member(where, "keys"), i);
    if (!key.is_array() || key.size() != 2) {
      r.Fail(at, "expected [x, value]");
      return std::nullopt;
    }
    auto x = r.NumberValue(key[0], at);
    auto y = r.NumberValue(key[1], at);
    if (!x || !y) return std::nullopt;
    // Equal x is refused as well: 0, 0.5, 0.5 fails at keys[2]. The comparison is between floats,
    // so two numbers that differ in the file but round to the same float count as equal.
    if (!out.empty() && !(*x > out.back().x)) {
      r.Fail(at, "keys must be in increasing order");
      return std::nullopt;
    }
    out.push_back({*x, *y});
  }
  return Curve(std::move(out), interpolation);
}

std::string At(std::string_view list, std::size_t index) {
  return std::string(list) + "[" + std::to_string(index) + "]";
}

// With an empty `where` the key stands alone; otherwise "parts[3]" and "id" give parts[3].id.
std::string Member(std::string_view where, std::string_view key) {
  if (where.empty()) return std::string(key);
  return std::string(where) + "." + std::string(key);
}

}  // namespace engine::puppet::detail
