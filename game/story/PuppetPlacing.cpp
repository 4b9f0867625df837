/*
 * Turns one model entry into a hidden puppet object with its position and scale set. The puppet
 * placers call it for each copy they need and decide themselves when to show it.
 */
#include "game/story/PuppetPlacing.h"

#include <cctype>

#include "engine/bundle/Bundle.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "game/assets/Puppet_Down.h"
#include "game/puppet/CharacterPuppet.h"

namespace game {

engine::Object* PlacePuppetCopy(engine::Object& parent, const Puppet_Down& down, int modelType,
                                const std::shared_ptr<engine::Bundle>& bundle, engine::Vec2 pos,
                                engine::Vec2 scale) {
  // Checked first, so an unknown index never reaches modelStr below.
  auto type = PuppetTypeAt(modelType);
  if (!type || !bundle) {
    engine::Log::Warning(engine::Cat("no puppet bundle to place for model ", modelType));
    return nullptr;
  }
  const std::string& modelName = down.modelStr[modelType];
  // Scripts name the puppets by their upper-case letter, which is also the model's letter.
  std::string name = modelName;
  // The cast to unsigned char matters: toupper is undefined for negative char values. modelName
  // itself stays unchanged for the bundle lookup.
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  engine::Object* copy =
      CreateCharacterPuppet(parent.app(), &parent, std::move(name), *bundle, modelName, *type);
  if (!copy) return nullptr;
  if (auto* rect = copy->GetComponent<engine::RectTransform>()) {
    rect->anchoredPosition = pos;
    rect->localScale = scale;
    rect->rotation = 0;
  }
  // Showing the copy is left to the caller.
  copy->SetActive(false);
  return copy;
}

}  // namespace game
