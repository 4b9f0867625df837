#pragma once
// Reading puppet model files (FORMAT.md). Malformed input of any kind gives an error, a line
// saying what and where; it never throws or aborts, and never gives a null model.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/media/Picture.h"
#include "engine/puppet/Limits.h"
#include "engine/puppet/ModelData.h"

namespace engine::puppet {

// Gives the picture for a texture name, or null when there is none. Called once per name.
using TextureSource = std::function<std::shared_ptr<engine::Picture>(std::string_view name)>;

Result<std::shared_ptr<ModelData>> ParseModel(std::string_view json, const TextureSource& textures);

}  // namespace engine::puppet
