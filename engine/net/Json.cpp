/*
 * Turns reply text into JSON values and picks single fields out of them, answering malformed or
 * unexpected input with nullopt. ParseJson makes the value, FirstRecord takes a record out of it,
 * and MemberText turns one member of a record into text, with FloatText for fractional numbers.
 * The functions share no state.
 */
#include "engine/net/Json.h"

#include <charconv>
#include <exception>
#include <system_error>

namespace engine {

std::optional<nlohmann::json> ParseJson(std::string_view text) {
  try {
    nlohmann::json value = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    // With exceptions off, the parser reports bad text as a discarded value; the catch below still
    // covers other throws, such as running out of memory.
    if (value.is_discarded()) return std::nullopt;
    return value;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<nlohmann::json> FirstRecord(const nlohmann::json& json, std::string_view member) {
  if (!json.is_object()) return std::nullopt;
  auto it = json.find(member);
  if (it == json.end() || !it->is_array() || it->empty()) return std::nullopt;
  // Returns a copy, so the record stays valid after json is gone.
  return (*it)[0];
}

namespace {

std::string FloatText(double value) {
  // Fixed notation keeps the text a plain decimal number (no exponent) that callers can parse;
  // without a precision, to_chars gives the shortest digits that read back as the same double.
  char buffer[400];
  // 2.0 gives "2" and 1e21 gives all 22 digits; the longest doubles need well over 300 characters.
  auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (error != std::errc()) return {};
  return std::string(buffer, end);
}

}  // namespace

std::optional<std::string> MemberText(const nlohmann::json& record, std::string_view name) {
  if (!record.is_object()) return std::nullopt;
  auto it = record.find(name);
  if (it == record.end()) return std::nullopt;
  switch (it->type()) {
    case nlohmann::json::value_t::string:
      return it->get_ref<const std::string&>();
    case nlohmann::json::value_t::number_integer:
      return std::to_string(it->get<std::int64_t>());
    // The parser stores non-negative integers as unsigned, so values above the int64 maximum keep
    // their digits here.
    case nlohmann::json::value_t::number_unsigned:
      return std::to_string(it->get<std::uint64_t>());
    case nlohmann::json::value_t::number_float:
      return FloatText(it->get<double>());
    default:
      return std::nullopt;
  }
}

std::string TrimWhitespace(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n";
  const size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(kSpace);
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace engine
