/*
 * Places two copies of each model, one for the stage and one for the preview, and registers them
 * with the objects that use them. The base class starts SetPuppet for each bundle and calls Work
 * once every model is placed or given up.
 */
#include "game/story/SelectStory.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/assets/Puppet_Down.h"
#include "game/puppet/MasterLastUpdate.h"
#include "game/puppet/MasterSetting.h"
#include "game/story/GetScript.h"
#include "game/story/PuppetPlacing.h"
#include "game/story/StoryManager.h"

namespace game {

engine::Task<> SelectStory::SetPuppet(int modelType, std::shared_ptr<engine::Bundle> bundle) {
  engine::Log::Info("생성");
  Puppet_Down* down = Puppet_Down::ins.get();
  engine::Object* stage =
      down && parent ? PlacePuppetCopy(*parent, *down, modelType, bundle, pos, size) : nullptr;
  engine::Object* preview =
      down && prePos ? PlacePuppetCopy(*prePos, *down, modelType, bundle, preVec, preScal)
                     : nullptr;
  if (stage) {
    stage->SetActive(true);
    auto* master = stage->GetComponent<MasterSetting>();
    // This entry is what the base class's CompleteLoad polls to see that the model is done.
    down->character[modelType] = master;
    if (StoryManager::ins && preview) StoryManager::ins->Puppet_Preview[modelType] = preview;
    if (GetScript::ins) GetScript::ins->PuppetBundle.emplace_back(stage);
    if (master && !master->lastUpdate) master->lastUpdate = stage->GetComponent<MasterLastUpdate>();
    // The setting is one-based text: model 0 passes "1".
    if (master && master->lastUpdate)
      master->lastUpdate->ViewrSetting(std::to_string(modelType + 1));
  }
  // Only a missing stage copy counts; a missing preview does not hold up or fail the loading.
  if (!stage) MarkUnplaceable(modelType);
  if (preview) preview->SetActive(false);
  co_await engine::NextFrame();
}

void SelectStory::Work() {
  if (GetScript* script = GetScript::ins.get())
    for (auto& puppet : script->PuppetBundle)
      if (puppet) puppet->SetActive(false);
}

}  // namespace game
