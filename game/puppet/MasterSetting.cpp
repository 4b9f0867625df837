#include "game/puppet/MasterSetting.h"

#include "engine/core/Object.h"
#include "game/puppet/MasterInitCostume.h"
#include "game/puppet/MasterLastUpdate.h"
#include "game/puppet/MasterMotionPlayer.h"

namespace game {

void MasterSetting::FindCompanions() {
  // Always this model's own: a copy must not keep links to its template's.
  initCostume = object().GetComponent<MasterInitCostume>();
  motinPlayer = object().GetComponent<MasterMotionPlayer>();
  lastUpdate = object().GetComponent<MasterLastUpdate>();
}

}  // namespace game
