#pragma once

#include "engine/scene/component.h"

namespace vp {

/// How the engine's systems call a hook on each woken component of an active object. A hook may
/// deactivate, re-parent or destroy anything; its exception is logged.
struct ComponentHooks {
  static void TriggerEntered(SceneObject& object, Collider& other);
  static void TriggerStayed(SceneObject& object, Collider& other);
  static void TriggerExited(SceneObject& object, Collider& other);
  static void CollisionEntered(SceneObject& object, const Collision& collision);
  static void CollisionStayed(SceneObject& object, const Collision& collision);
  static void CollisionExited(SceneObject& object, const Collision& collision);
  static void ControllerHitCollider(SceneObject& object, const ControllerHit& hit);
  static void JointBroke(SceneObject& object, float force);
  static void ParticlesUpdated(SceneObject& object);

  /// False once every component has proved not to override the hook: no report need be built.
  static bool WantsTriggerStay(const SceneObject& object);
  static bool WantsCollisionStay(const SceneObject& object);
};

}  // namespace vp
