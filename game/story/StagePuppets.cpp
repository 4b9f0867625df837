/*
 * Routes motion and costume orders to the controllers of a character slot's model. Both functions
 * find the slot through Character, then use the controller link kept on its MasterSetting,
 * searching the model only while that link is empty.
 */
#include "game/story/StagePuppets.h"
#include "game/common/StorySession.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/assets/Puppet_Down.h"
#include "game/puppet/MasterLastUpdate.h"
#include "game/puppet/MasterMotionPlayer.h"
#include "game/puppet/MasterSetting.h"
#include "game/puppet/W_MotionPlayer.h"
#include "game/story/GetScript.h"
#include "game/story/StoryManager.h"

namespace game {

using engine::Cat;
using engine::Log;

namespace {
// Null when the placer is gone, the slot is out of range or nothing stands in it, so callers need
// one check.
MasterSetting* Character(int slot) {
  Puppet_Down* down = Puppet_Down::ins.get();
  if (!down || slot < 0 || slot >= static_cast<int>(down->character.size())) return nullptr;
  return down->character[slot].get();
}
}  // namespace

void PlayPuppetMotion(int slot, const std::string& name, const std::string& motion,
                      W_MotionPlayer* builtIn) {
  Puppet_Down* down = Puppet_Down::ins.get();
  Log::Info(Cat("motion: curCh ", Session().stage().puppet, " ch ", StoryManager::ch(),
                " curPuppet ", slot, " ", name, " ", motion,
                down && slot >= 0 && slot < 5
                    ? Cat(" ", down->modelStr[slot], " ", down->motionStr[slot])
                    : std::string()));
  // Handled before the slot lookup, so it works whatever the slot holds; with no built-in puppet
  // it does nothing.
  if (name == "W") {
    if (builtIn) builtIn->ChangeMotion("W", motion);
    return;
  }
  MasterSetting* master = Character(slot);
  if (!master) {
    Log::Warning(Cat("no puppet in slot ", slot, " for motion ", motion));
    return;
  }
  // Looked up on the model the first time the link is missing.
  if (!master->motinPlayer)
    master->motinPlayer = master->object().GetComponent<MasterMotionPlayer>();
  // Still null when the model has no such component; the next order then searches again.
  if (MasterMotionPlayer* player = master->motinPlayer.get()) player->ChangeMotion(name, motion);
}

void ChangePuppetCostume(int slot, const std::string& payload, bool origin) {
  MasterSetting* master = Character(slot);
  if (master && !master->lastUpdate)
    master->lastUpdate = master->object().GetComponent<MasterLastUpdate>();
  // Null covers both a missing puppet and a model without this controller, so one warning serves
  // for either.
  MasterLastUpdate* control = master ? master->lastUpdate.get() : nullptr;
  if (!control) {
    Log::Warning(Cat("no puppet in slot ", slot, " for costume ", payload));
    return;
  }
  if (origin)
    control->OriginCostume(payload);
  else
    control->ChangeCostume(payload);
}

}  // namespace game
