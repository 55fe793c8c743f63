/*
 * Runs the start and the end of a merge: StartHeadsetMerge tells the character and then the
 * headset, and OnMerge later asks for the next milestone.
 */
#include "game/vehicles/headset/flight/headset_merge_target.h"

#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/npc/body/vp_npc.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/milestones/milestone_actions.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"
#include "game/vehicles/headset/hazards/pilotable_headset_manager.h"

namespace vp {

VP_DESCRIBE(HeadsetMergeTarget, Component) {
  VP_FIELDS(target, startTrigger, sceneToLoad, npc);
  VP_OPERATIONS(StartHeadsetMerge, EnableCollider, OnMerge);
}

void HeadsetMergeTarget::StartHeadsetMerge() {
  if (npc) npc->OnStartMerge();
  VPPlayerGlobals::I->pilotableHeadset->StartMerge(*this);
}

void HeadsetMergeTarget::EnableCollider(bool enable) {
  if (startTrigger) startTrigger->SetEnabled(enable);
}

void HeadsetMergeTarget::OnMerge() {
  // The callback captures nothing, so it stays valid even if this target is destroyed while the
  // load runs.
  sceneToLoad->LoadMilestone([] { PilotableHeadsetManager::ResetBeforeMerge(); });
}

}  // namespace vp
