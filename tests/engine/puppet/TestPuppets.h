#pragma once
// Puppets for the tests: the generated sample character packed into real bundles, and a tiny
// hand-written model whose numbers are easy to check.
#include <memory>
#include <string>

#include "engine/bundle/Bundle.h"
#include "engine/puppet/ModelData.h"

namespace puppet_test {

struct GeneratedCharacter {
  std::shared_ptr<engine::Bundle> model;    // bundle "a": the model "a" and its textures
  std::shared_ptr<engine::Bundle> motions;  // bundle "a_motion": clips "1".."6"
};

// Draws character A with the sample generator and packs it as the content build does.
GeneratedCharacter PackedCharacterA();

// One 4 x 2 drawable "square" at (100, 50) with pivot in its centre on a 200 x 100 canvas,
// moved 10 units right per unit of "ParamX" (-1..1), hidden while "Hide" >= 0.5, and a 1 x 1
// texture "t".
extern const char* const kTinyModel;
std::shared_ptr<engine::puppet::ModelData> TinyModel();

}  // namespace puppet_test
