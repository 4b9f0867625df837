/*
 * Resolves ids to indices through hash tables and derives the draw order. BuildIndex has to run
 * once the parameter, part and drawable lists are filled: before that lookups find nothing, and
 * later changes to the lists do not show until it runs again.
 */
#include "engine/puppet/ModelData.h"

#include <algorithm>
#include <numeric>

namespace engine::puppet {

std::optional<int> ModelData::FindParameter(std::string_view id) const {
  auto found = parameterIndex_.find(id);
  if (found == parameterIndex_.end()) return std::nullopt;
  return found->second;
}

std::optional<int> ModelData::FindPart(std::string_view id) const {
  auto found = partIndex_.find(id);
  if (found == partIndex_.end()) return std::nullopt;
  return found->second;
}

void ModelData::BuildIndex() {
  parameterIndex_.clear();
  partIndex_.clear();
  for (int i = 0; i < static_cast<int>(parameters.size()); ++i) {
    // emplace keeps the first entry for a name, so a repeated id or alias would stay with the
    // earlier parameter.
    parameterIndex_.emplace(parameters[i].id, i);
    for (const auto& alias : parameters[i].aliases) parameterIndex_.emplace(alias, i);
  }
  for (int i = 0; i < static_cast<int>(parts.size()); ++i) partIndex_.emplace(parts[i].id, i);
  drawOrder.resize(drawables.size());
  // Starting from file order lets the stable sort keep ties in place: orders 5, 0, 5 give 1, 0, 2.
  std::iota(drawOrder.begin(), drawOrder.end(), 0);
  std::stable_sort(drawOrder.begin(), drawOrder.end(),
                   [this](int a, int b) { return drawables[a].order < drawables[b].order; });
}

}  // namespace engine::puppet
