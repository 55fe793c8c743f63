#pragma once

#include "game/npc/body/vp_npc.h"
#include "game/npc/locomotion/npc_locomotion.h"

namespace vp {

class ConfigurableJoint;

/// Daverud's gait.
// TODO(characters): the bobbing neck, the cane's swing and the lagging hips.
class DaverudNpcLocomotion final : public NpcLocomotion {
 public:
  Ref<ConfigurableJoint> owlNeckJoint;  ///< The upper neck, which aims the head.

 private:
  VP_DESCRIBED(DaverudNpcLocomotion);
};

/// The first roommate.
// TODO(characters): his cane, eye, drawer, talker and triggers.
class DaverudNpc final : public VPNpc {
 public:
  Ref<DaverudNpcLocomotion> GetDaverudLocomotion() const {
    return locomotion.As<DaverudNpcLocomotion>();
  }

 private:
  VP_DESCRIBED(DaverudNpc);
};

}  // namespace vp
