#pragma once

#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/npc/roommates/roommate.h"
#include "game/shell/restrictions/vp_restrictable_ability.h"

namespace vp {

class VPNpc;

/// What the climb's beats do with the mech's crew.
namespace Climb {

/// Empty without a coordinator.
Ref<VPNpc> RoommateNpc(Roommate roommate);
/// A walk to `goal` projected onto the navigation mesh; nothing without the roommate or the goal.
void SendRoommate(Roommate roommate, const Ref<Transform>& goal,
                  BaseNpcLocomotion::FinishCallback onFinished = nullptr);
/// Back to the data body at once, if the player possesses the mech.
void CutToDataBody();
/// Whether larvae that got onto the mech may appear inside it; stopping kills those inside.
void SetInteriorInvasion(bool allowed);
/// The pulleys, the arm levers, the throttle and the jump: what a broken mech cannot do.
bool IsMechMovement(VPRestrictableAbility ability);

}  // namespace Climb
}  // namespace vp
