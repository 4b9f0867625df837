/*
 * Holds the live values of one puppet and turns them, together with the shared authored data, into
 * a list of textured quads. Evaluate works out part opacities, then group transforms, then walks
 * the draw order and combines both with each drawable's own curves. Curves are combined in
 * Accumulate and placements built in Placement, so those two define how effects add up. values_
 * and partOpacity_ run parallel to the parameter and part lists of data_, and drawing indexes them
 * without bounds checks.
 */
#include "engine/puppet/Model.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::puppet {
namespace {

// x' = a*x + c*y + tx, y' = b*x + d*y + ty
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  engine::Vec2 Apply(float x, float y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
};

// this * other: other is applied first.
Affine Compose(const Affine& m, const Affine& n) {
  return {m.a * n.a + m.c * n.b, m.b * n.a + m.d * n.b,          m.a * n.c + m.c * n.d,
          m.b * n.c + m.d * n.d, m.a * n.tx + m.c * n.ty + m.tx, m.b * n.tx + m.d * n.ty + m.ty};
}

// Translate(to) * Rotate * Scale * Translate(-from).
Affine Placement(float fromX, float fromY, float toX, float toY, float degrees, float sx,
                 float sy) {
  float radians = degrees * std::numbers::pi_v<float> / 180.0f;
  float cs = std::cos(radians), sn = std::sin(radians);
  // Scale acts before rotation, so each column of the rotation matrix takes one factor.
  Affine m{cs * sx, sn * sx, -sn * sy, cs * sy, 0, 0};
  // The translation is solved so that `from` lands on `to`. Turning 90 degrees with both at (10,
  // 0) gives a = 0 and b = 1, hence tx = 10 and ty = -10, and (10, 0) maps to itself.
  m.tx = toX - (m.a * fromX + m.c * fromY);
  m.ty = toY - (m.b * fromX + m.d * fromY);
  return m;
}

// Defaults are neutral, 0 for what adds and 1 for what multiplies, so an item without curves is
// drawn as authored.
struct Deform {
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, opacity = 1;
};

// Each curve is sampled at the current value of its own parameter. Offsets and rotations sum while
// scales and opacities multiply: two opacity curves at 0.5 give 0.25.
Deform Accumulate(const std::vector<ParameterCurve>& curves, const std::vector<float>& values) {
  Deform out;
  for (const auto& item : curves) {
    float v = item.curve.Evaluate(values[item.parameter]);
    switch (item.property) {
      case Property::X:
        out.x += v;
        break;
      case Property::Y:
        out.y += v;
        break;
      case Property::Rotation:
        out.rotation += v;
        break;
      case Property::ScaleX:
        out.scaleX *= v;
        break;
      case Property::ScaleY:
        out.scaleY *= v;
        break;
      case Property::Opacity:
        out.opacity *= v;
        break;
    }
  }
  return out;
}

float Clamp01(float v) {
  return v > 0 ? (v < 1 ? v : 1) : 0;
}  // NaN gives 0

}  // namespace

Model::Model(std::shared_ptr<const ModelData> data) : data_(std::move(data)) {
  // Null data becomes an empty model that draws nothing, so the other methods can dereference
  // data_ without a test.
  if (!data_) data_ = std::make_shared<ModelData>();
  renderOpacity = data_->renderOpacity;
  // Part opacities are copied from the file only here; RestoreDefaults does not touch them.
  partOpacity_.reserve(data_->parts.size());
  for (const auto& part : data_->parts) partOpacity_.push_back(part.opacity);
  RestoreDefaults();
}

std::optional<float> Model::GetParameter(std::string_view id) const {
  auto index = data_->FindParameter(id);
  if (!index) return std::nullopt;
  return values_[*index];
}

bool Model::SetParameter(std::string_view id, float value, float weight) {
  auto index = data_->FindParameter(id);
  if (!index || !std::isfinite(value) || !std::isfinite(weight)) return false;
  SetParameterValue(*index, value, weight);
  return true;
}

// A bad index or a non-finite value is ignored. The clamp to the range follows the blend: from 0
// toward 10 with weight 0.5 in a range of 0..4, the blend is 5 and 4 is stored.
void Model::SetParameterValue(int index, float value, float weight) {
  if (index < 0 || index >= ParameterCount() || !std::isfinite(value)) return;
  const auto& def = data_->parameters[index];
  float w = Clamp01(weight);
  float blended = values_[index] + (value - values_[index]) * w;
  values_[index] = std::clamp(blended, def.minValue, def.maxValue);
}

void Model::RestoreDefaults() {
  // The constructor's call gives values_ its size, which ParameterCount then reports.
  values_.resize(data_->parameters.size());
  for (std::size_t i = 0; i < values_.size(); ++i) values_[i] = data_->parameters[i].defaultValue;
}

std::optional<float> Model::GetPartOpacity(std::string_view id) const {
  auto index = data_->FindPart(id);
  if (!index) return std::nullopt;
  return PartOpacity(*index);
}

bool Model::SetPartOpacity(std::string_view id, float opacity) {
  auto index = data_->FindPart(id);
  if (!index || !std::isfinite(opacity)) return false;
  partOpacity_[*index] = Clamp01(opacity);
  return true;
}

float Model::PartOpacity(int part) const {
  const auto& def = data_->parts[part];
  // One range that fails hides the part. Both ends are inclusive, so a range of 1..1 shows it at
  // exactly 1.
  for (const auto& range : def.visibleWhen) {
    float v = values_[range.parameter];
    if (v < range.min || v > range.max) return 0;
  }
  return Clamp01(partOpacity_[part] * Accumulate(def.curves, values_).opacity);
}

DrawList Model::Evaluate() const {
  DrawList out;
  Evaluate(out);
  return out;
}

void Model::Evaluate(DrawList& out) const {
  // Cleared before the early return, so a hidden model leaves an empty list and not the previous
  // frame's items.
  out.clear();
  const ModelData& data = *data_;
  float modelOpacity = Clamp01(renderOpacity);
  if (modelOpacity <= 0) return;

  // Computed once per part, because many drawables can share one.
  std::vector<float> parts(data.parts.size());
  for (std::size_t i = 0; i < parts.size(); ++i) parts[i] = PartOpacity(static_cast<int>(i));

  // Parents come first, so one pass resolves the whole chain.
  std::vector<Affine> groups(data.groups.size());
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const auto& def = data.groups[i];
    Deform d = Accumulate(def.curves, values_);
    Affine local = Placement(def.originX, def.originY, def.originX + d.x, def.originY + d.y,
                             d.rotation, d.scaleX, d.scaleY);
    groups[i] = def.parent >= 0 ? Compose(groups[def.parent], local) : local;
  }

  out.reserve(data.drawOrder.size());
  for (int index : data.drawOrder) {
    const auto& def = data.drawables[index];
    float partOpacity = parts[def.part];
    if (partOpacity <= 0) continue;
    Deform d = Accumulate(def.curves, values_);
    // The drawable's own product is clamped first, so a curve value of 2 cannot make up for a
    // faded part: with the part at 0.5 the result is 0.5, not 1.
    float opacity = Clamp01(partOpacity * modelOpacity * Clamp01(def.opacity * d.opacity));
    if (opacity <= 0) continue;

    // Drawable coordinates have the pivot at (0, 0), so rotation and scale turn about it.
    Affine m =
        Placement(0, 0, def.positionX + d.x, def.positionY + d.y, d.rotation, d.scaleX, d.scaleY);
    if (def.group >= 0) m = Compose(groups[def.group], m);
    // Corners are measured from the pivot: width 100 with pivotX 0.25 gives left -25 and right 75.
    float left = -def.pivotX * def.width, top = -def.pivotY * def.height;
    float right = left + def.width, bottom = top + def.height;

    DrawItem item;
    item.picture = def.picture;
    item.corners = {m.Apply(left, top), m.Apply(right, top), m.Apply(right, bottom),
                    m.Apply(left, bottom)};
    item.opacity = opacity;
    item.drawable = def.id;
    item.part = data.parts[def.part].id;
    out.push_back(std::move(item));
  }
}

}  // namespace engine::puppet
