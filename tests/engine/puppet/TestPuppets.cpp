/*
 * Builds the puppets the tests share: a character made by the generator and packed in memory into
 * two bundles, and a tiny model parsed from JSON text. Both take the same route as real content,
 * through the bundle reader or the model parser. Failures come back as null pointers, so callers
 * must check before use.
 */
#include "tests/engine/puppet/TestPuppets.h"

#include "engine/bundle/BundleWriter.h"
#include "engine/media/Picture.h"
#include "engine/puppet/ModelParser.h"
#include "tools/puppetgen/CharacterModel.h"
#include "tools/puppetgen/Motions.h"

namespace puppet_test {

GeneratedCharacter PackedCharacterA() {
  puppetgen::Look look = puppetgen::AllLooks().front();
  puppetgen::PuppetWriter writer(look.letter, "a_", 500, 900);
  GeneratedCharacter out;
  // Both bundles stay null when the character cannot be built.
  if (!puppetgen::BuildCharacter(look, writer)) return out;

  engine::BundleWriter model;
  model.Add("a", "puppet", "model.json", writer.ModelJson().dump());
  for (const auto& [name, picture] : writer.Textures())
    model.Add(name, "sprite", "textures/" + name + ".png", engine::EncodePng(*picture));
  // The finished bytes are read back as a bundle, so tests use what the reader makes of them.
  out.model = engine::Bundle::FromBytes(model.Finish()).value_or(nullptr);

  engine::BundleWriter motions;
  for (const auto& [name, json] : puppetgen::CharacterMotions(look))
    motions.Add(name, "motion", "motions/" + name + ".json", json.dump());
  out.motions = engine::Bundle::FromBytes(motions.Finish()).value_or(nullptr);
  return out;
}

// The x curve is an offset from the position: ParamX 0 lies midway between -10 and 10 and leaves
// the square at 100.
const char* const kTinyModel = R"({
  "format": 1, "name": "tiny", "size": [200, 100],
  "parameters": [
    {"id": "ParamX", "min": -1, "max": 1, "default": 0},
    {"id": "Hide", "min": 0, "max": 1, "default": 0, "aliases": ["HIDE"]}
  ],
  "parts": [
    {"id": "Main", "opacity": 0.5, "visibleWhen": [{"parameter": "Hide", "max": 0.49}]}
  ],
  "drawables": [
    {"id": "square", "part": "Main", "texture": "t", "size": [4, 2], "position": [100, 50],
     "pivot": [0.5, 0.5], "order": 1,
     "curves": [{"parameter": "ParamX", "property": "x", "keys": [[-1, -10], [1, 10]]}]}
  ]
})";

std::shared_ptr<engine::puppet::ModelData> TinyModel() {
  auto texture = engine::MakePicture(1, 1, {255, 255, 255, 255});
  // The loader knows only the texture "t" and answers null for other names.
  return engine::puppet::ParseModel(
             kTinyModel,
             [texture](std::string_view name) { return name == "t" ? texture : nullptr; })
      .value_or(nullptr);
}

}  // namespace puppet_test
