#pragma once

#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/npc/roommates/roommate.h"

namespace vp {

class VPNpc;

/// What the climb's beats do with the mech's crew.
namespace Climb {

/// Empty without a coordinator.
Ref<VPNpc> RoommateNpc(Roommate roommate);
/// A walk to `goal` projected onto the navigation mesh; nothing without the roommate or the goal.
void SendRoommate(Roommate roommate, const Ref<Transform>& goal,
                  BaseNpcLocomotion::FinishCallback onFinished = nullptr);
/// Back to the data body at once, if the player possesses the mech, at a desk as well.
void CutToDataBody();
/// Whether larvae that got onto the mech may appear inside it; stopping kills those inside.
void SetInteriorInvasion(bool allowed);

}  // namespace Climb
}  // namespace vp
