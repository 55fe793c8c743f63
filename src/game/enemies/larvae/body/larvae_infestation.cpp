#include "engine/scene/prelude.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/enemies/larvae/invasion/larvae_invasion_manager.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/objects/object/infestable.h"

namespace vp {

void LarvaeBody::ExitInfest(bool isRudeEviction) {
  const Ref<IInfestable> host = std::exchange(infestedObject, nullptr);
  if (!host) return;
  host->RemoveEnemy(this, isRudeEviction);
  onExitInfest.Raise(*this, *host, isRudeEviction);
}

void LarvaeBody::ExecuteInvasion(bool prioritySpawnInterior) {
  const Ref<LarvaeManager> manager = LarvaeManager::I();
  if (manager && manager->invasionManager) {
    manager->invasionManager->ExecuteInvasionConsequences(prioritySpawnInterior, this);
  }
  Kill(false, false);
}

}  // namespace vp
