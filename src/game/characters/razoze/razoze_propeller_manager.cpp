/*
 * Eases the propeller's spin and scale toward a fast or a slow setting, chosen in each frame by
 * the speed of the rigid body. Both rb and rotateObject must be assigned.
 */
#include "game/characters/razoze/razoze_propeller_manager.h"

#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/core/components/motion/rotate_object.h"

namespace vp {

namespace {

constexpr float kFastSpeed = 1.0f;  // m/s above which the propeller speeds up
constexpr float kEaseRate = 2.0f;   // 1/s

}  // namespace

VP_DESCRIBE(RazozePropellerManager, Component) {
  VP_FIELDS(rb, rotateObject, maxSpeed, minSpeed, maxScale, leafs);
}

void RazozePropellerManager::AfterFrame() {
  const float speed = rb->GetVelocity().Length();
  // The share of the remaining gap closed in this frame: at 60 frames per second about 0.033, so
  // roughly 63% is closed in half a second.
  const float k = kEaseRate * Time::Delta();
  const Ref<Transform> propeller = rotateObject->GetTransform();
  if (speed > kFastSpeed) {
    propeller->SetLocalScale(Lerp(propeller->GetLocalScale(), maxScale, k));
    rotateObject->rotation = Lerp(rotateObject->rotation, maxSpeed, k);
  } else {
    rotateObject->rotation = Lerp(rotateObject->rotation, minSpeed, k);
    propeller->SetLocalScale(Lerp(propeller->GetLocalScale(), Vec3(1.0f, 1.0f, 1.0f), k));
  }
}

}  // namespace vp
