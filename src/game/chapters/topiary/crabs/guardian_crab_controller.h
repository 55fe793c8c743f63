#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace vp {

class Collider;
class CrabFetch;
class MechCollisionTrigger;
class ParticleSystem;
class RigidBody;
class TopiaryCrabCollisionTrigger;

/// The crab at the gate of the crab section. It rests, kinematic, behind a blocker that keeps the
/// mech away; shown a pot with a larva it comes alive, sprouts hearts and follows the pot, and it
/// settles back when the pot leaves.
class GuardianCrabController final : public Component {
 public:
  void SetCrabToChaseLarvaePot();
  void LarvaePotExit();
  void EnableRigidbodies() { SetBodiesKinematic(false); }
  void DisableRigidbodies() { SetBodiesKinematic(true); }

  bool IsFollowingLarvaePot() const { return followingLarvaePot; }

 private:
  VP_DESCRIBED(GuardianCrabController);

  void WhenWoken() override;

  static Routine C_SettleAfterWaking(Ref<GuardianCrabController> self);
  void SetBodiesKinematic(bool kinematic);
  void Follow(Ref<Transform> pot);

  Ref<MechCollisionTrigger> mechTrigger;
  Ref<TopiaryCrabCollisionTrigger> potTrigger;
  /// Keeps the mech away from the resting crab.
  Ref<Collider> noPlayerCollider;
  Ref<CrabFetch> crab;
  Ref<SceneObject> crabRoot;
  std::vector<Ref<ParticleSystem>> heartParticles;
  Ref<RigidBody> bodyRB;
  /// Every body under `crabRoot`, gathered when it wakes.
  std::vector<Ref<RigidBody>> crabRbs;
  bool followingLarvaePot = false;
  bool attackingMech = false;
};

}  // namespace vp
