#pragma once

#include "engine/physics/collider.h"
#include "game/mech/locomotion/mech_locomotion.h"

namespace vp {

/// Whether the collider is the body that the mech walks with. On a flat screen the real mech goes
/// where the player drives the third-person one, whose own body therefore does not count.
inline bool IsWalkingMech(const Collider& collider) {
  return collider.FindComponent<MechLocomotion>() != nullptr;
}

}  // namespace vp
