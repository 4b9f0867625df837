/*
 * Builds a ModelData from JSON text, checking values before they are stored and replacing names
 * with indices. ParseModel gets the tree from ParseJsonText, and a fresh ModelParser then reads
 * parameters, parts, groups and drawables in that order. The first three fill id maps that later
 * steps look up, so the order is fixed. The steps share one reader, r_; a false, null or empty
 * result unwinds to ParseModel, which returns the reader's first error. A partly filled model is
 * dropped on the way.
 */
#include "engine/puppet/ModelParser.h"

#include <map>
#include <set>

#include "engine/puppet/JsonRead.h"

namespace engine::puppet {
namespace {

using detail::At;
using detail::JsonReader;
using detail::Member;
using detail::Presence;
using detail::ReadInterpolation;
using detail::ReadKeys;
using nlohmann::json;

// Inclusive upper bound for the width and height of the canvas and of each drawable.
constexpr float kMaxSize = 16384;

// `out` is written only on success. An empty id is refused, partly because an empty "parent" or
// "group" means none and so could not refer to it.
bool ReadId(JsonReader& r, const json& item, std::string_view where, std::string& out) {
  auto id = r.Text(item, "id", where);
  if (!id) return false;
  if (id->empty()) return r.Fail(Member(where, "id"), "empty");
  out = *id;
  return true;
}

// Matching is exact, case included; an empty result lets the caller word the error with its own
// path.
std::optional<Property> PropertyNamed(std::string_view name) {
  if (name == "x") return Property::X;
  if (name == "y") return Property::Y;
  if (name == "rotation") return Property::Rotation;
  if (name == "scaleX") return Property::ScaleX;
  if (name == "scaleY") return Property::ScaleY;
  if (name == "opacity") return Property::Opacity;
  return std::nullopt;
}

// One instance parses one file. The id maps and the reader's error are not cleared, so a second
// Parse would report the first file's ids as duplicates.
class ModelParser {
 public:
  explicit ModelParser(const TextureSource& textures) : textures_(textures) {}

  std::shared_ptr<ModelData> Parse(const json& root) {
    auto data = std::make_shared<ModelData>();
    auto format = r_.Number(root, "format", "");
    if (!format) return nullptr;
    // Tested before the rest of the file, so another version is reported as such and not as some
    // missing member. The number may be written 1 or 1.0.
    if (*format != detail::kFormat) return Fail("format", "unsupported version");
    auto name = r_.Text(root, "name", "", std::string());
    if (!name) return nullptr;
    data->name = *name;
    if (!r_.Pair(root, "size", "", data->width, data->height, Presence::Required)) return nullptr;
    if (!(data->width > 0 && data->height > 0 && data->width <= kMaxSize &&
          data->height <= kMaxSize))
      return Fail("size", "out of range");
    auto opacity = r_.Number(root, "renderOpacity", "", 1.0f);
    if (!opacity) return nullptr;
    if (*opacity < 0 || *opacity > 1) return Fail("renderOpacity", "must be within 0..1");
    data->renderOpacity = *opacity;

    // Parts need parameterIds_ for visibility and curves, groups need it for curves, and drawables
    // need all three maps. The chain stops at the first list that fails.
    if (!ReadParameters(root, *data) || !ReadParts(root, *data) || !ReadGroups(root, *data) ||
        !ReadDrawables(root, *data))
      return nullptr;
    // Has to follow the reading, since it indexes the finished lists.
    data->BuildIndex();
    return data;
  }

  const std::string& Error() const { return r_.Error(); }

 private:
  // Swaps the reader's false for a null pointer, so Parse can fail in a single return.
  std::shared_ptr<ModelData> Fail(std::string_view where, std::string_view what) {
    r_.Fail(where, what);
    return nullptr;
  }

  bool ReadParameters(const json& root, ModelData& data) {
    const json* list = r_.Array(root, "parameters", "", Presence::Required, Limits::kParameters);
    if (!list) return false;
    for (std::size_t i = 0; i < list->size(); ++i) {
      const json& item = (*list)[i];
      std::string where = At("parameters", i);
      if (!item.is_object()) return r_.Fail(where, "expected an object");
      ParameterDef def;
      if (!ReadId(r_, item, where, def.id)) return false;
      auto min = r_.Number(item, "min", where);
      auto max = r_.Number(item, "max", where);
      if (!min || !max) return false;
      if (*min > *max) return r_.Fail(where, "min is above max");
      // The fallback is min and not 0, since 0 may lie outside the range: 10..20 without a default
      // starts at 10.
      auto value = r_.Number(item, "default", where, *min);
      if (!value) return false;
      if (*value < *min || *value > *max) return r_.Fail(Member(where, "default"), "out of range");
      def.minValue = *min;
      def.maxValue = *max;
      def.defaultValue = *value;
      // The id is claimed before the aliases, so an alias that repeats it is reported at the
      // alias.
      if (!Claim(def.id, where)) return false;
      if (const json* aliases =
              r_.Array(item, "aliases", where, Presence::Optional, Limits::kAliases)) {
        for (std::size_t a = 0; a < aliases->size(); ++a) {
          const json& alias = (*aliases)[a];
          std::string at = At(Member(where, "aliases"), a);
          // The type test comes first because get_ref throws when the value is not a string.
          if (!alias.is_string() || alias.get_ref<const std::string&>().empty() ||
              alias.get_ref<const std::string&>().size() > 256)
            return r_.Fail(at, "expected a non-empty string");
          def.aliases.push_back(alias.get<std::string>());
          if (!Claim(def.aliases.back(), at)) return false;
        }
      }
      // A null from Array above may mean no aliases or a malformed list; this catches the second.
      if (r_.Failed()) return false;
      // size() is the index that push_back is about to give this parameter. The maps are filled
      // first because the move empties `def`.
      parameterIds_[def.id] = static_cast<int>(data.parameters.size());
      for (const auto& alias : def.aliases)
        parameterIds_[alias] = static_cast<int>(data.parameters.size());
      data.parameters.push_back(std::move(def));
    }
    return true;
  }

  // Parameter ids and aliases share one name space.
  bool Claim(const std::string& id, std::string_view where) {
    // insert leaves the set unchanged and returns false when the id is already there, so checking
    // and claiming are one step.
    if (!claimed_.insert(id).second) return r_.Fail(where, "duplicate id \"" + id + "\"");
    return true;
  }

  // Accepts an id or an alias and gives the same index for both. It works only after
  // ReadParameters has filled the map.
  std::optional<int> ParameterRef(const json& item, std::string_view where) {
    auto id = r_.Text(item, "parameter", where);
    if (!id) return std::nullopt;
    auto found = parameterIds_.find(*id);
    if (found == parameterIds_.end()) {
      r_.Fail(Member(where, "parameter"), "no parameter \"" + *id + "\"");
      return std::nullopt;
    }
    return found->second;
  }

  // "curves": [{"parameter", "property", "keys", "interpolation"}]
  bool ReadCurves(const json& item, std::string_view where, const std::set<Property>& allowed,
                  std::optional<Property> implied, std::vector<ParameterCurve>& out) {
    const json* list = r_.Array(item, "curves", where, Presence::Optional, Limits::kCurvesPerItem);
    // Leaving "curves" out is fine, while a wrong type or too many entries is not.
    if (!list) return !r_.Failed();
    for (std::size_t i = 0; i < list->size(); ++i) {
      const json& entry = (*list)[i];
      std::string at = At(Member(where, "curves"), i);
      if (!entry.is_object()) return r_.Fail(at, "expected an object");
      ParameterCurve curve;
      auto parameter = ParameterRef(entry, at);
      if (!parameter) return false;
      curve.parameter = *parameter;
      std::optional<std::string> fallback;
      // Where `implied` is set, the property may be left out and means opacity. Otherwise the
      // fallback stays empty and Text reports the member as missing.
      if (implied) fallback = "opacity";
      auto property = r_.Text(entry, "property", at, fallback);
      if (!property) return false;
      auto kind = PropertyNamed(*property);
      // A known property can still be refused, such as rotation on a part or opacity on a group.
      if (!kind || !allowed.contains(*kind))
        return r_.Fail(Member(at, "property"), "not allowed here: \"" + *property + "\"");
      curve.property = *kind;
      // Read ahead of the keys because ReadKeys builds the Curve with it.
      auto interpolation = ReadInterpolation(r_, entry, at);
      if (!interpolation) return false;
      auto keys = ReadKeys(r_, entry, at, Limits::kKeysPerCurve, *interpolation);
      if (!keys) return false;
      curve.curve = std::move(*keys);
      out.push_back(std::move(curve));
    }
    return true;
  }

  bool ReadParts(const json& root, ModelData& data) {
    const json* list = r_.Array(root, "parts", "", Presence::Required, Limits::kParts);
    if (!list) return false;
    for (std::size_t i = 0; i < list->size(); ++i) {
      const json& item = (*list)[i];
      std::string where = At("parts", i);
      if (!item.is_object()) return r_.Fail(where, "expected an object");
      PartDef def;
      if (!ReadId(r_, item, where, def.id)) return false;
      // Parts, groups and drawables each have their own name space, so a part may share its id
      // with a group.
      if (partIds_.contains(def.id)) return r_.Fail(where, "duplicate id \"" + def.id + "\"");
      auto opacity = r_.Number(item, "opacity", where, 1.0f);
      if (!opacity) return false;
      if (*opacity < 0 || *opacity > 1) return r_.Fail(Member(where, "opacity"), "not in 0..1");
      def.opacity = *opacity;
      if (const json* ranges =
              r_.Array(item, "visibleWhen", where, Presence::Optional, Limits::kCurvesPerItem)) {
        for (std::size_t k = 0; k < ranges->size(); ++k) {
          const json& range = (*ranges)[k];
          std::string at = At(Member(where, "visibleWhen"), k);
          if (!range.is_object()) return r_.Fail(at, "expected an object");
          auto parameter = ParameterRef(range, at);
          if (!parameter) return false;
          // The index is valid because the parameter list is complete by now, and nothing is
          // appended to it while this reference is in use.
          const ParameterDef& p = data.parameters[*parameter];
          // An omitted bound falls back to the parameter's own limit: only "min": 5 on a parameter
          // of 0..30 means 5..30. A min of 40 there fails below, as it is above 30.
          auto min = r_.Number(range, "min", at, p.minValue);
          auto max = r_.Number(range, "max", at, p.maxValue);
          if (!min || !max) return false;
          if (*min > *max) return r_.Fail(at, "min is above max");
          def.visibleWhen.push_back({*parameter, *min, *max});
        }
      }
      // Needed for the same reason as with aliases: a malformed "visibleWhen" also skips the block
      // above.
      if (r_.Failed()) return false;
      if (!ReadCurves(item, where, {Property::Opacity}, Property::Opacity, def.curves))
        return false;
      partIds_[def.id] = static_cast<int>(data.parts.size());
      data.parts.push_back(std::move(def));
    }
    return true;
  }

  bool ReadGroups(const json& root, ModelData& data) {
    const json* list = r_.Array(root, "groups", "", Presence::Optional, Limits::kGroups);
    if (!list) return !r_.Failed();
    for (std::size_t i = 0; i < list->size(); ++i) {
      const json& item = (*list)[i];
      std::string where = At("groups", i);
      if (!item.is_object()) return r_.Fail(where, "expected an object");
      GroupDef def;
      if (!ReadId(r_, item, where, def.id)) return false;
      if (groupIds_.contains(def.id)) return r_.Fail(where, "duplicate id \"" + def.id + "\"");
      auto parent = r_.Text(item, "parent", where, std::string());
      if (!parent) return false;
      if (!parent->empty()) {
        // groupIds_ holds only the groups read so far, so forward, circular and self references
        // are not found. A parent's index is thus below its child's, which Model::Evaluate relies
        // on to resolve chains in one pass.
        auto found = groupIds_.find(*parent);
        if (found == groupIds_.end())
          return r_.Fail(Member(where, "parent"),
                         "no group \"" + *parent + "\" declared before this one");
        def.parent = found->second;
      }
      if (!r_.Pair(item, "origin", where, def.originX, def.originY, Presence::Optional))
        return false;
      if (!ReadCurves(
              item, where,
              {Property::X, Property::Y, Property::Rotation, Property::ScaleX, Property::ScaleY},
              std::nullopt, def.curves))
        return false;
      // Entered after the parent lookup, so a group cannot name itself.
      groupIds_[def.id] = static_cast<int>(data.groups.size());
      data.groups.push_back(std::move(def));
    }
    return true;
  }

  bool ReadDrawables(const json& root, ModelData& data) {
    const json* list = r_.Array(root, "drawables", "", Presence::Required, Limits::kDrawables);
    if (!list) return false;
    // Local to this method because nothing else in the parser refers to a drawable by id; it
    // serves to catch duplicates.
    std::set<std::string, std::less<>> drawableIds;
    for (std::size_t i = 0; i < list->size(); ++i) {
      const json& item = (*list)[i];
      std::string where = At("drawables", i);
      if (!item.is_object()) return r_.Fail(where, "expected an object");
      DrawableDef def;
      if (!ReadId(r_, item, where, def.id)) return false;
      if (!drawableIds.insert(def.id).second)
        return r_.Fail(where, "duplicate id \"" + def.id + "\"");

      auto part = r_.Text(item, "part", where);
      if (!part) return false;
      // Unlike the group, the part is mandatory: Model::Evaluate indexes the part opacities with
      // def.part and has no test for -1.
      auto foundPart = partIds_.find(*part);
      if (foundPart == partIds_.end())
        return r_.Fail(Member(where, "part"), "no part \"" + *part + "\"");
      def.part = foundPart->second;

      auto group = r_.Text(item, "group", where, std::string());
      if (!group) return false;
      if (!group->empty()) {
        auto found = groupIds_.find(*group);
        if (found == groupIds_.end())
          return r_.Fail(Member(where, "group"), "no group \"" + *group + "\"");
        def.group = found->second;
      }

      auto texture = r_.Text(item, "texture", where);
      if (!texture) return false;
      def.texture = *texture;
      def.picture = Texture(def.texture);
      // A texture that cannot be had fails the whole model, so each drawable in a finished model
      // has a picture.
      if (!def.picture)
        return r_.Fail(Member(where, "texture"), "no texture \"" + def.texture + "\"");

      if (!r_.Pair(item, "size", where, def.width, def.height, Presence::Required)) return false;
      if (!(def.width > 0 && def.height > 0 && def.width <= kMaxSize && def.height <= kMaxSize))
        return r_.Fail(Member(where, "size"), "out of range");
      if (!r_.Pair(item, "position", where, def.positionX, def.positionY, Presence::Required))
        return false;
      if (!r_.Pair(item, "pivot", where, def.pivotX, def.pivotY, Presence::Optional)) return false;
      auto order = r_.Number(item, "order", where, 0.0f);
      if (!order) return false;
      // The fraction is cut off toward zero, so 2.1 and 2.9 both become 2 and keep their file
      // order. The reader's limit of 1e6 keeps the value within int.
      def.order = static_cast<int>(*order);
      auto opacity = r_.Number(item, "opacity", where, 1.0f);
      if (!opacity) return false;
      if (*opacity < 0 || *opacity > 1) return r_.Fail(Member(where, "opacity"), "not in 0..1");
      def.opacity = *opacity;
      if (!ReadCurves(item, where,
                      {Property::X, Property::Y, Property::Rotation, Property::ScaleX,
                       Property::ScaleY, Property::Opacity},
                      std::nullopt, def.curves))
        return false;
      data.drawables.push_back(std::move(def));
    }
    return true;
  }

  // Drawables that name the same texture share one Picture, and the source is called once per
  // name. If no source is set the result is null, which the caller reports as a missing texture.
  std::shared_ptr<engine::Picture> Texture(const std::string& name) {
    auto cached = textureCache_.find(name);
    if (cached != textureCache_.end()) return cached->second;
    std::shared_ptr<engine::Picture> picture;
    if (textures_) picture = textures_(name);
    textureCache_.emplace(name, picture);
    return picture;
  }

  // Held by reference, so the source has to outlive the parser. ParseModel meets this by keeping
  // the parser local to the call.
  const TextureSource& textures_;
  JsonReader r_;
  std::set<std::string, std::less<>> claimed_;
  // Each map leads from a name to an index in the matching ModelData list; this one holds aliases
  // too.
  std::map<std::string, int, std::less<>> parameterIds_;
  std::map<std::string, int, std::less<>> partIds_;
  std::map<std::string, int, std::less<>> groupIds_;
  std::map<std::string, std::shared_ptr<engine::Picture>, std::less<>> textureCache_;
};

}  // namespace

Result<std::shared_ptr<ModelData>> ParseModel(std::string_view text,
                                              const TextureSource& textures) {
  // The model copies its strings and numbers out of this tree, so the tree can go when the call
  // ends.
  auto root = detail::ParseJsonText(text);
  if (!root) return Error("puppet model: " + root.error());
  ModelParser parser(textures);
  auto data = parser.Parse(*root);
  // Parse returns null only after the reader has recorded an error, so there is a message to pass
  // on.
  if (!data) return Error("puppet model: " + parser.Error());
  return data;
}

}  // namespace engine::puppet
