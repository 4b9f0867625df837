/*
 * Load only records a name, unchecked against the builders; registering a name again replaces its
 * builder.
 */
#include "engine/core/Scenes.h"

namespace engine {

void Scenes::Register(std::string name, Builder builder) {
  builders_[std::move(name)] = std::move(builder);
}

bool Scenes::Has(const std::string& name) const {
  return builders_.count(name) > 0;
}

void Scenes::Load(std::string name) {
  pending_ = std::move(name);
}

}  // namespace engine
