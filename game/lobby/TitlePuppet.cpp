#include "game/lobby/TitlePuppet.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/assets/Puppet_Down.h"
#include "game/common/GameManager.h"
#include "game/story/PuppetPlacing.h"

namespace game {

void TitlePuppet::Update() {
  const int chosen = GameManager::ins ? GameManager::ins->mainSelChar : 1;
  if (chosen == shown_ || chosen < 1 || chosen > 5) return;
  Puppet_Down* down = Puppet_Down::ins.get();
  const int model = chosen - 1;
  // The bundles may still be on their way; the title waits for them without a puppet.
  if (!down || !down->modelBundles[static_cast<size_t>(model)]) return;
  if (puppet_) engine::Destroy(puppet_.get());
  puppet_ = PlacePuppetCopy(object(), *down, model, down->modelBundles[static_cast<size_t>(model)],
                            position, scale);
  if (puppet_) {
    puppet_->SetActive(true);
    app().transcript().Write("title-puppet", engine::Cat(chosen));
  }
  shown_ = chosen;  // a model that cannot be placed is not tried again every frame
}

}  // namespace game
