#pragma once
// The authored, immutable side of a puppet: what ParseModel reads from a model file. One
// ModelData is shared by every Model placed from it. FORMAT.md describes the file format.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/media/Picture.h"
#include "engine/puppet/Curve.h"

namespace engine::puppet {

struct ParameterDef {
  std::string id;
  std::vector<std::string> aliases;  // further ids that name the same parameter
  float defaultValue = 0;
  float minValue = 0;
  float maxValue = 1;
};

// The part is visible only while the parameter lies in [min, max].
struct VisibleRange {
  int parameter = -1;  // index into ModelData::parameters
  float min = 0;
  float max = 0;
};

// A curve of one parameter's value. What it drives depends on `property`.
enum class Property { X, Y, Rotation, ScaleX, ScaleY, Opacity };

struct ParameterCurve {
  int parameter = -1;
  Property property = Property::Opacity;
  Curve curve;
};

struct PartDef {
  std::string id;
  float opacity = 1;
  std::vector<VisibleRange> visibleWhen;  // all must hold
  std::vector<ParameterCurve> curves;     // opacity curves, multiplied
};

// A transform shared by several drawables (the head, the body), rotating and scaling about
// `origin`. A group's parent is always declared before it.
struct GroupDef {
  std::string id;
  int parent = -1;
  float originX = 0;
  float originY = 0;
  std::vector<ParameterCurve> curves;  // X, Y offsets add; Rotation adds; scales multiply
};

struct DrawableDef {
  std::string id;
  int part = -1;
  int group = -1;  // -1: no group
  std::string texture;
  std::shared_ptr<engine::Picture> picture;
  float width = 0;
  float height = 0;
  float positionX = 0;  // where the pivot sits, in model units
  float positionY = 0;
  float pivotX = 0.5f;  // pivot inside the drawable: 0..1 of its width and height
  float pivotY = 0.5f;
  int order = 0;
  float opacity = 1;
  std::vector<ParameterCurve> curves;
};

struct ModelData {
  std::string name;
  float width = 0;  // canvas size in model units
  float height = 0;
  float renderOpacity = 1;
  std::vector<ParameterDef> parameters;
  std::vector<PartDef> parts;
  std::vector<GroupDef> groups;
  std::vector<DrawableDef> drawables;
  std::vector<int> drawOrder;  // drawable indices by order, ties in file order

  // Index of the parameter named `id` (or one of its aliases), if any.
  std::optional<int> FindParameter(std::string_view id) const;
  std::optional<int> FindPart(std::string_view id) const;

  // Fills the lookup tables and the draw order; the parser calls it once.
  void BuildIndex();

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>{}(text);
    }
  };
  std::unordered_map<std::string, int, Hash, std::equal_to<>> parameterIndex_;
  std::unordered_map<std::string, int, Hash, std::equal_to<>> partIndex_;
};

}  // namespace engine::puppet
