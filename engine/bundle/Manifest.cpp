/*
 * Converts between the JSON asset list and a vector of entries. Reading is strict: the first
 * problem ends the parse with a message naming the asset, and no partial list is returned. Writing
 * does no checks of its own and relies on entries that were already accepted. Optional settings
 * left unset are omitted from the text and come back unset when it is read.
 */
#include "engine/bundle/Manifest.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/bundle/BundleFormat.h"

namespace engine {

namespace {

// A JSON number that fits a float, or nothing.
std::optional<float> FloatOf(const nlohmann::json& value) {
  if (!value.is_number()) return std::nullopt;
  const double number = value.get<double>();
  // The limit lies well below the largest float, about 3.4e38, so the cast cannot overflow.
  if (!std::isfinite(number) || std::fabs(number) > 1e30) return std::nullopt;
  return static_cast<float>(number);
}

}  // namespace

Result<std::vector<ManifestEntry>> ParseManifest(std::string_view text, FormatField formatField) {
  auto fail = [](std::string why) { return Error(std::move(why)); };
  // With exceptions switched off, malformed text yields a discarded value instead of a throw.
  const nlohmann::json manifest = nlohmann::json::parse(text, nullptr, false);
  if (manifest.is_discarded() || !manifest.is_object()) return fail("not a JSON object");
  auto format = manifest.find("format");
  // A missing format is an error only when it is required, but one that is present must be right
  // in both modes. It must be an integer too, so 1.0 is refused.
  if (format == manifest.end() ? formatField == FormatField::Required
                               : !format->is_number_integer() || *format != kBundleFormat) {
    return fail("no \"format\" 1");
  }
  auto assets = manifest.find("assets");
  if (assets == manifest.end() || !assets->is_object()) return fail("no \"assets\" object");

  std::vector<ManifestEntry> entries;
  // The JSON object keeps its keys in sorted order, which is what makes the returned entries
  // sorted by name.
  for (const auto& [name, fields] : assets->items()) {
    const std::string what = "asset \"" + name + "\"";
    if (name.empty()) return fail("an asset has an empty name");
    if (!fields.is_object()) return fail(what + " is not an object");
    ManifestEntry entry;
    entry.name = name;
    auto kind = fields.find("kind");
    if (kind == fields.end() || !kind->is_string() || !IsAssetKind(kind->get<std::string>())) {
      return fail(what + " has no known \"kind\"");
    }
    entry.kind = kind->get<std::string>();
    auto file = fields.find("file");
    if (file == fields.end() || !file->is_string()) return fail(what + " has no \"file\"");
    entry.file = file->get<std::string>();
    if (!IsSafeEntryPath(entry.file) || entry.file == kManifestFile) {
      return fail(what + " has an unusable \"file\" \"" + entry.file + "\"");
    }
    if (auto pivot = fields.find("pivot"); pivot != fields.end()) {
      // Both stay empty for a wrong shape and for a non-numeric element, so one test covers [1],
      // "x" and [0, null] alike.
      std::optional<float> x, y;
      if (pivot->is_array() && pivot->size() == 2) {
        x = FloatOf((*pivot)[0]);
        y = FloatOf((*pivot)[1]);
      }
      if (!x || !y) return fail(what + " has a \"pivot\" that is not [x, y]");
      entry.options.pivot = Vec2{*x, *y};
    }
    if (auto ppu = fields.find("ppu"); ppu != fields.end()) {
      const std::optional<float> value = FloatOf(*ppu);
      // Tests the value after its conversion to float, so a tiny number such as 1e-60, which
      // becomes zero, is refused as well.
      if (!value || !(*value > 0)) return fail(what + " has a \"ppu\" that is not positive");
      entry.options.pixelsPerUnit = *value;
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::string WriteManifest(const std::vector<ManifestEntry>& entries) {
  nlohmann::json assets = nlohmann::json::object();
  for (const ManifestEntry& entry : entries) {
    nlohmann::json fields = {{"kind", entry.kind}, {"file", entry.file}};
    // Floats are widened to double when stored, so 0.1f is written as 0.10000000149011612 and
    // reads back as the same float.
    if (entry.options.pivot) fields["pivot"] = {entry.options.pivot->x, entry.options.pivot->y};
    if (entry.options.pixelsPerUnit) fields["ppu"] = *entry.options.pixelsPerUnit;
    assets[entry.name] = std::move(fields);
  }
  // Keys are written in sorted order, so the text depends on the content alone and not on the
  // order of the entries.
  return nlohmann::json{{"format", kBundleFormat}, {"assets", std::move(assets)}}.dump(2) + "\n";
}

}  // namespace engine
