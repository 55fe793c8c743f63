#include "game/chapters/endgame/climb/climb_crew.h"

#include "engine/scene/prelude.h"
#include "game/enemies/larvae/invasion/larvae_invasion_manager.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/roommates/roommate_brain.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp::Climb {

Ref<VPNpc> RoommateNpc(Roommate roommate) {
  const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find();
  const int index = static_cast<int>(roommate);
  if (!roommates || index < 0 || index >= static_cast<int>(roommates->roommates.size())) {
    return nullptr;
  }
  const Ref<RoommateBrain> brain = roommates->GetRoommate(index);
  return brain ? brain->npc : nullptr;
}

void SendRoommate(Roommate roommate, const Ref<Transform>& goal,
                  BaseNpcLocomotion::FinishCallback onFinished) {
  const Ref<VPNpc> npc = RoommateNpc(roommate);
  if (npc && npc->locomotion && goal) {
    npc->locomotion->AssignMovementTask(VPSpatialTarget(goal), true, std::move(onFinished));
  }
}

void CutToDataBody() {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (!mech || !mech->transitioner || mech->transitioner->GetBodyMode() != BodyMode::Mech) return;
  // A desk's hard cut leaves its driver in the mech, as the tubes that carry it want; these beats
  // take the mech from the player and may forbid the switch back, so there the desk's own switch,
  // which is as quick, takes the player out.
  if (VPGlobals::I && VPGlobals::I->currentGameMode == VPGameMode::NonVr) {
    mech->transitioner->ForceTransitionToDataBody();
  } else {
    mech->transitioner->HardCutToData();
  }
}

void SetInteriorInvasion(bool allowed) {
  const Ref<LarvaeManager> larvae = LarvaeManager::I();
  if (!larvae || !larvae->invasionManager) return;
  if (allowed) {
    larvae->invasionManager->EnableInteriorInvasion();
  } else {
    larvae->invasionManager->DisableInteriorInvasion(true);
  }
}

}  // namespace vp::Climb
