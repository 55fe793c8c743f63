/*
 * Picks the milestone to load when the player leaves the destroyed topiary, from the one the
 * milestone manager reports as previous, and starts that load with a fade.
 */
#include "game/chapters/redlight/destroyed_topiary_save_manager.h"

#include "engine/base/log.h"
#include "engine/scene/prelude.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/shell/milestones/vp_load_milestone.h"

namespace vp {

VP_DESCRIBE(DestroyedTopiarySaveManager, VPSceneSaveManagerBase) {
  VP_OPERATIONS(ReturnToDestroyedPlaza);
}

Routine DestroyedTopiarySaveManager::OnLoad() { co_return; }

void DestroyedTopiarySaveManager::ReturnToDestroyedPlaza() {
  const Ref<MilestoneManager> milestones = MilestoneManager::Instance;
  // Without a milestone manager the call does nothing and the player stays here.
  if (!milestones) return;
  VPMilestone back = milestones->GetPreviousMilestone();
  if (back != VPMilestone::_150_PlazaDestroyed_RedLightDistrict &&
      back != VPMilestone::_210_PlazaDestroyed_ToZodida) {
    Log::Error("Invalid previous milestone: {0} coming from destroyed topiary. Forcing RLD.",
               EnumName(back));
    back = VPMilestone::_150_PlazaDestroyed_RedLightDistrict;
  }
  // Marks the topiary as visited before the load begins; the flag is set for a forced return as
  // well.
  milestones->SetSubMilestoneFlag(VPMilestone::_153_DestroyedTopiary);
  LoadMilestoneAndFadeIn(back);
}

}  // namespace vp
