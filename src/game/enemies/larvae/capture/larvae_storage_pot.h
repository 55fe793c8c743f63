#pragma once

#include "engine/scene/component.h"

namespace vp {

class EnemyLarvaeBrain;
class LarvaeBody;
class RigidBody;
class VPEnemy;

/// A pot that holds one larva: a larva dropped into its trigger sticks to it, until it is taken
/// out or dies.
class LarvaeStoragePot final : public Component {
 public:
  /// A larva put back into the pot is placed 0.2 m above it.
  Ref<Transform> potCenter;
  bool canAttach = true;

  Event<LarvaeBody&> onLarvaeAttached;
  Event<LarvaeBody&> onLarvaeDetached;

  /// Only while `canAttach`; every holder lets go of the larva first.
  void AttachLarvae(Ref<EnemyLarvaeBrain> brain);
  /// Whatever larva it holds.
  void DetachLarvae();
  /// Only when it holds that larva.
  void DetachLarvae(Ref<EnemyLarvaeBrain> brain);

  Ref<LarvaeBody> GetAttachedLarvae() const { return attachedLarvae; }
  Ref<RigidBody> GetRigidbody() const { return rb; }
  /// It has a body that is not kinematic, which may carry it off.
  bool IsMoveable() const { return isMoveable; }

 private:
  VP_DESCRIBED(LarvaeStoragePot);

  void WhenWoken() override;
  void WhenTriggerEntered(Collider& other) override;

  void OnLarvaeDefeated(VPEnemy& enemy);

  Ref<LarvaeBody> attachedLarvae;
  Ref<RigidBody> rb;
  bool isMoveable = false;
};

}  // namespace vp
