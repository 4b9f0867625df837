#pragma once
// The art list of the content folder: pictures.json, sounds.json and bundles.json.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/contentgen/PictureRecipe.h"
#include "tools/contentgen/SoundRecipe.h"

namespace contentgen {

// The four resource bundles of an episode, in the order of their name suffixes.
inline constexpr const char* kEpisodeKinds[4] = {"background", "subimg", "backsound",
                                                 "effectsound"};

struct EpisodeBundles {
  std::string folder;                                      // "prologue", "m-1-2", ...
  std::map<std::string, std::vector<std::string>> assets;  // kind -> asset names
};

// A loose file of the built tree (a picture or a sound): `to` is relative to the built content
// root.
struct LooseFile {
  std::string to;
  std::string picture;  // one of the two
  std::string sound;
};

struct ArtList {
  std::map<std::string, PictureRecipe> pictures;
  std::map<std::string, SoundRecipe> sounds;
  std::vector<std::string> bundleFolders;  // e.g. asset/assets, asset/assets_test
  std::vector<EpisodeBundles> episodes;
  std::vector<LooseFile> files;
};

struct ArtListResult {
  std::optional<ArtList> list;
  std::vector<std::string> errors;  // "file: problem"
};

// Reads the three files from dir and checks that every name they use is defined.
ArtListResult LoadArtList(const std::string& dir);

}  // namespace contentgen
