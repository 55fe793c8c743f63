#pragma once

#include "engine/physics/collider.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/vehicles/flat_screen/vp_2d_mech_controller.h"

namespace vp {

/// Whether the collider is the body that the mech walks with, in a headset or on a flat screen.
inline bool IsWalkingMech(const Collider& collider) {
  return collider.FindComponent<MechLocomotion>() || collider.FindComponent<VP2DMechController>();
}

}  // namespace vp
