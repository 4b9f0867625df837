#pragma once
// Reading puppet model files (FORMAT.md). Malformed input of any kind gives null
// and, when `error` is given, a line saying what and where; it never throws or aborts.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/media/Picture.h"
#include "engine/puppet/Limits.h"
#include "engine/puppet/ModelData.h"

namespace engine::puppet {

// Gives the picture for a texture name, or null when there is none. Called once per name.
using TextureSource = std::function<std::shared_ptr<engine::Picture>(std::string_view name)>;

std::shared_ptr<ModelData> ParseModel(std::string_view json, const TextureSource& textures,
                                      std::string* error = nullptr);

}  // namespace engine::puppet
