/*
 * Releases a hanging lamp when a laser bolt collides with it, and ignores other collisions. Later
 * bolts are counted and push the lamp again.
 */
#include "game/render/lights/destructable_hanging_light.h"

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/objects/object/vp_object.h"
#include "game/vehicles/headset/flight/headset_lazer_bullet.h"

namespace vp {
namespace {

constexpr float kForcePerSpeed = 5.0f;

}  // namespace

VP_DESCRIBE(DestructableHangingLight, Component) {
  VP_FIELDS(cable, lightToFall);
  VP_OPERATIONS(ImmediatlyBreakOff);
  VP_READOUT("timesCollided", self.timesCollided);
}

void DestructableHangingLight::WhenCollisionEntered(const Collision& collision) {
  if (!collision.collider->FindComponent<HeadsetLazerBullet>()) return;
  ++timesCollided;
  ImmediatlyBreakOff(collision.relativeVelocity);
}

void DestructableHangingLight::ImmediatlyBreakOff(Vec3 dir) {
  // Must come before the force, because a kinematic body does not respond to forces. A speed of 20
  // gives a force of 100.
  lightToFall->rb->SetKinematic(false);
  lightToFall->rb->AddForce(dir * kForcePerSpeed);
}

}  // namespace vp
