#include "game/enemies/larvae/invasion/larvae_invasion_manager.h"

#include "engine/content/describe.h"
#include "game/enemies/larvae/body/larvae_body.h"

namespace vp {

VP_DESCRIBE(LarvaeInvasionManager, Component) {
  VP_FIELDS(invaderSpawningEnabled);
  VP_OPERATIONS(ExecuteInvasionConsequences);
}

void LarvaeInvasionManager::ExecuteInvasionConsequences(bool /*prioritySpawnInterior*/,
                                                        Ref<LarvaeBody> /*triggeringInvader*/) {
  // TODO(larvae): take an invader from the interior pool, choose its room and prop, and start a
  // lockdown once enough have gathered.
}

void LarvaeInvasionManager::MarkInvaderLarvaeAsCaptured(Ref<InteriorLarvaeBrain> /*brain*/) {
  // TODO(larvae): move it from the invaders to the captured larvae, free its room and save the
  // count.
}

void LarvaeInvasionManager::MarkCapturedLarvaeAsInvader(Ref<InteriorLarvaeBrain> /*brain*/) {
  // TODO(larvae): move it back among the invaders, into the bush's upper room, and save the count.
}

}  // namespace vp
