#pragma once
// Reads what the built bundles hold: asset names of an episode's resource bundles, and the
// motions and parameters of the puppets.
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "engine/core/Result.h"
#include "tools/lint/ScriptLint.h"

namespace lint {

// Names of the assets of one kind ("sprite", "audio", ...) in a bundle. The path may be a packed
// bundle or a bundle source folder (with bundle.json); an error saying why when it is neither.
engine::Result<std::set<std::string>> BundleAssetNames(const std::string& path,
                                                       const std::string& kind);

// The four resource bundles of an episode folder inside an assets folder (asset/assets).
// Bundles that cannot be read are reported in *errors and left unchecked.
EpisodeAssets ReadEpisodeAssets(const std::string& assetsDir, const std::string& folder,
                                std::vector<std::string>* errors);

// A character puppet from its model bundle (holding the model named after the letter in lower
// case) and its motion bundle.
engine::Result<PuppetInfo> ReadPuppet(const std::string& modelBundle,
                                      const std::string& motionBundle,
                                      const std::string& modelName);

// The five character puppets from assetsDir/puppet_new.
std::map<std::string, PuppetInfo> ReadPuppets(const std::string& assetsDir,
                                              std::vector<std::string>* errors);

// The built-in puppet's clips are stored as "W/<motion>"; script lines name only the motion.
std::set<std::string> BuiltInMotionNames(const std::set<std::string>& clipNames);

}  // namespace lint
