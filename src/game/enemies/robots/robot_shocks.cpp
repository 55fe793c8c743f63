/*
 * Finds where a glove's punch sparks on an electrified robot, and holds the glove there while
 * shocking it.
 */
#include "game/enemies/robots/robot_shocks.h"

#include "engine/physics/collision.h"
#include "engine/scene/prelude.h"
#include "game/tools/plug_gun/plug_gun.h"

namespace vp::RobotShocks {

namespace {

constexpr float kShockPointOut = 0.1f;  // metres along the contact's normal

}  // namespace

Vec3 GetPunchShockPoint(const Collision& collision) {
  // Needs a collision with at least one contact; only the first counts.
  const ContactPoint& contact = collision.GetContact(0);
  return contact.point + contact.normal * kShockPointOut;
}

void CatchShockedGlove(PlugGun& gun, SceneObject& robot, Vec3 point) {
  gun.TryCapturePlugHead(/*allowRotation=*/false, &robot, /*setKinematic=*/true, point);
  gun.TryShockTool(kPunchShockTime, kToolShockDamage);
}

}  // namespace vp::RobotShocks
