/*
 * Gathers a puppet's pieces as JSON arrays in the order they are added, and ModelJson wraps them
 * into one document. Layer also crops each drawing and keeps the picture under the texture name
 * that its JSON entry refers to. Numbers pass through Round on the way where short output matters.
 */
#include "tools/puppetgen/PuppetWriter.h"

#include <cmath>

namespace puppetgen {
namespace {

// Two decimals are plenty for model units and keep the files readable.
double Round(float v) {
  // Working in double lets 12.346 become 12.35 in the JSON, without the long tail of a widened
  // float.
  return std::round(static_cast<double>(v) * 100) / 100;
}

}  // namespace

nlohmann::json CurvesJson(const std::vector<CurveSpec>& curves) {
  auto out = nlohmann::json::array();
  for (const auto& curve : curves) {
    auto keys = nlohmann::json::array();
    for (auto [x, y] : curve.keys) keys.push_back({Round(x), Round(y)});
    out.push_back({{"parameter", curve.parameter}, {"property", curve.property}, {"keys", keys}});
  }
  return out;
}

void PuppetWriter::Parameter(const std::string& id, float min, float max, float value,
                             std::vector<std::string> aliases) {
  nlohmann::json p = {{"id", id}, {"min", min}, {"max", max}, {"default", value}};
  if (!aliases.empty()) p["aliases"] = aliases;
  parameters_.push_back(p);
}

void PuppetWriter::Part(const std::string& id, std::vector<RangeSpec> visibleWhen,
                        std::vector<CurveSpec> curves) {
  nlohmann::json part = {{"id", id}};
  if (!visibleWhen.empty()) {
    auto ranges = nlohmann::json::array();
    for (const auto& r : visibleWhen)
      ranges.push_back({{"parameter", r.parameter}, {"min", r.min}, {"max", r.max}});
    part["visibleWhen"] = ranges;
  }
  if (!curves.empty()) part["curves"] = CurvesJson(curves);
  parts_.push_back(part);
}

// An empty parent is left out, but "curves" is written even when empty, unlike in Part and Layer.
void PuppetWriter::Group(const std::string& id, const std::string& parent, P origin,
                         std::vector<CurveSpec> curves) {
  nlohmann::json group = {{"id", id}, {"origin", {Round(origin.x), Round(origin.y)}}};
  if (!parent.empty()) group["parent"] = parent;
  group["curves"] = CurvesJson(curves);
  groups_.push_back(group);
}

bool PuppetWriter::Layer(const std::string& id, const std::string& part, const std::string& group,
                         int order, const Canvas& art, P pivot, std::vector<CurveSpec> curves) {
  int x0, y0, x1, y1;
  // Nothing is recorded for an empty drawing. The one pixel margin keeps a transparent border
  // round the art where the canvas has room.
  if (!art.Bounds(1, x0, y0, x1, y1)) return false;
  auto picture = art.Crop(x0, y0, x1, y1);
  if (!picture) return false;
  float w = static_cast<float>(x1 - x0), h = static_cast<float>(y1 - y0);
  std::string texture = TextureName(id);
  // Ids must be unique, since a repeated one replaces the earlier picture here.
  textures_[texture] = picture;
  // The pivot is stored as a fraction of the cropped picture, to four decimals: x 250 in a crop
  // from 90 that is 320 wide gives 0.5.
  nlohmann::json d = {
      {"id", id},
      {"part", part},
      {"texture", texture},
      {"size", {w, h}},
      {"position", {Round(pivot.x), Round(pivot.y)}},
      {"pivot", {Round((pivot.x - x0) / w * 100) / 100, Round((pivot.y - y0) / h * 100) / 100}},
      {"order", order}};
  if (!group.empty()) d["group"] = group;
  if (!curves.empty()) d["curves"] = CurvesJson(curves);
  drawables_.push_back(d);
  return true;
}

nlohmann::json PuppetWriter::ModelJson() const {
  return {{"format", 1},
          {"name", name_},
          {"size", {width_, height_}},
          {"renderOpacity", 1},
          {"parameters", parameters_},
          {"parts", parts_},
          {"groups", groups_},
          {"drawables", drawables_}};
}

}  // namespace puppetgen
