/*
 * Casts a short ray from each finger's origin and moves that finger's target to the point hit,
 * with a longer reach for the first lock than for later updates.
 */
#include "game/objects/hands/vp_grab_hand_poser.h"

#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"

namespace vp {
namespace {

constexpr float kLockReach = 0.2f;
constexpr float kGripReach = 0.1f;

}  // namespace

VP_DESCRIBE(VPGrabHandPoser, Component) {
  VP_FIELDS(_fingerCastOrigins, _fingerTargets);
  VP_OPERATIONS(UpdateGrip);
}

void VPGrabHandPoser::LockHandToObject(const RayHit& /*hit*/) { CastFingers(kLockReach); }

void VPGrabHandPoser::UpdateGrip() { CastFingers(kGripReach); }

void VPGrabHandPoser::CastFingers(float reach) {
  for (size_t i = 0; i < _fingerCastOrigins.size(); ++i) {
    const Transform& origin = *_fingerCastOrigins[i];
    if (const RayHit hit = Physics::Raycast({origin.GetPosition(), origin.GetForward()}, reach)) {
      // Targets pair with origins by index; at() throws if a finger that hits has no target.
      _fingerTargets.at(i)->SetPosition(hit.point);
    }
  }
}

}  // namespace vp
