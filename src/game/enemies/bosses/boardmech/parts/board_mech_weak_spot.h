#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/event.h"

namespace vp {

class BoardMechBossBrain;
class OwlTurretBrain;
class RigidBody;
class VPAudioEvent;
class VPEnemy;

/// A goo tank on the boss's backboard: the boss's health is the number of these still intact. The
/// player breaks one with punches of the plug gun's glove, but only once the owl turret guarding it
/// is down and the stunned boss has let its guard drop.
class BoardMechWeakSpot final : public Component {
 public:
  /// Punches closer together than this count once.
  static constexpr float kImpactLockout = 0.25f;

  /// Entry i is shown at i punches taken.
  std::vector<Ref<Transform>> damageStateRoots;
  Ref<Transform> containedGoo;
  Ref<VPAudioEvent> sfx_ForceFieldImpact;
  Ref<VPAudioEvent> sfx_Crack;
  Ref<VPAudioEvent> sfx_Shatter;
  /// Holds the tank's hit colliders.
  Ref<Transform> collisionRoot;
  Ref<RigidBody> capRb;
  Ref<Transform> forceField;
  Ref<OwlTurretBrain> protectorTurret;
  int maxHealth = 5;

  Event<BoardMechWeakSpot&> onBroken;

  int GetRemainingHealth() const { return remainingHealth; }
  bool IsIntact() const { return remainingHealth >= 1; }
  bool IsInvulnerable() const { return isInvulnerable; }
  bool IsForceFieldEnabled() const { return forceFieldEnabled; }
  Ref<BoardMechBossBrain> GetOwner() const { return owner; }

  void Initialize(Ref<BoardMechBossBrain> brain);
  /// A broken spot keeps its state.
  void SetInvulnerable(bool newInvulnerability);
  void SetHealth(int newHealth);
  void CheckEnableForcefield();
  /// A punch by whatever `collider` belongs to: only the plug gun's glove counts.
  void ReceivePunch(Ref<Collider> collider);

 private:
  VP_DESCRIBED(BoardMechWeakSpot);

  void WhenCollisionEntered(const Collision& collision) override;
  void OnTurretDefeated(VPEnemy& turret);

  int remainingHealth = 0;
  bool isInvulnerable = false;
  bool forceFieldEnabled = false;
  float lastImpactTimestamp = -1.0f;
  Ref<BoardMechBossBrain> owner;
};

}  // namespace vp
