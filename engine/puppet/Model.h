#pragma once
// A placed puppet: parameter values, part opacities and the render opacity of one instance.
// Copies share the authored ModelData.
//
// Frame order: RestoreDefaults, then the animation (motions, blinking, look-at) writes
// parameters, then game code overrides them with SetParameter, then Evaluate draws. Because
// every frame starts from the defaults, an override holds for the frame it is set in; to keep a
// costume on, set it again every frame after the animation.
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/puppet/DrawList.h"
#include "engine/puppet/ModelData.h"

namespace engine::puppet {

class Model {
 public:
  explicit Model(std::shared_ptr<const ModelData> data);

  const ModelData& Data() const { return *data_; }
  const std::shared_ptr<const ModelData>& SharedData() const { return data_; }

  bool HasParameter(std::string_view id) const { return data_->FindParameter(id).has_value(); }
  std::optional<float> GetParameter(std::string_view id) const;
  // Override mode: the value replaces what the animation wrote, blended by `weight` (0..1).
  // The result is clamped to the parameter's range. False for an unknown id or a value that is
  // not a finite number (the parameter is then left alone).
  bool SetParameter(std::string_view id, float value, float weight = 1);

  // Index-based access for controllers that resolve ids once.
  int ParameterCount() const { return static_cast<int>(values_.size()); }
  float ParameterValue(int index) const { return values_[index]; }
  void SetParameterValue(int index, float value, float weight = 1);

  // Every parameter back to its default value.
  void RestoreDefaults();

  // A part's opacity as drawn this frame (0 when hidden by its parameters), if the part exists.
  std::optional<float> GetPartOpacity(std::string_view id) const;
  // The part's own opacity (before parameters); it stays until changed again.
  bool SetPartOpacity(std::string_view id, float opacity);

  // Multiplies every drawable; 0 hides the model. Starts at the model file's value.
  float renderOpacity = 1;

  DrawList Evaluate() const;
  // The same, reusing `out`'s storage.
  void Evaluate(DrawList& out) const;

 private:
  float PartOpacity(int part) const;

  std::shared_ptr<const ModelData> data_;
  std::vector<float> values_;
  std::vector<float> partOpacity_;
};

}  // namespace engine::puppet
