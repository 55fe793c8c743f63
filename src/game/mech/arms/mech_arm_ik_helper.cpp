/*
 * Every AfterFrame copies the world pose of the mech hand root on the chosen side onto a target
 * object, replacing the target's own.
 */
#include "game/mech/arms/mech_arm_ik_helper.h"

#include "engine/scene/prelude.h"
#include "game/mech/arms/mech_hand_manager.h"
#include "game/mech/hub/vp_mech.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {

VP_DESCRIBE(MechArmIkHelper, Component) { VP_FIELDS(target, side); }

void MechArmIkHelper::AfterFrame() {
  EvenMoreExtensions::SetWorldFromWorld(
      *target->GetTransform(), *VPGlobals::GetMech()->handManager->GetMechHandTransforms(side));
}

}  // namespace vp
