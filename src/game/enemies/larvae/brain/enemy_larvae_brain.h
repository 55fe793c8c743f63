#pragma once

#include <array>

#include "game/enemies/framework/vp_enemy.h"

namespace vp {

class BehaviorTreeAsset;
class BehaviorTreeVariable;
class IInfestable;
class LarvaeBody;
class LarvaePerception;
class LarvaeStoragePot;
class ShopVacTool;
class VPBehaviorTree;

/// The larva as an enemy: it runs the larva's behaviour trees, decides tool by tool whether a
/// blow kills it, throws it out of what it infests when that is struck, keeps the charm timer that
/// the puppet's song fills, and hurts the mech when it is sucked into it. Ages and grace periods
/// are in scaled seconds.
class EnemyLarvaeBrain final : public VPEnemy {
 public:
  /// Frames in the running average of the velocity.
  static constexpr int N = 16;
  /// A larva held by the claw counts a quarter of its collision speed while this is set.
  static inline bool useReducedClawManipulatorSensitivity = false;

  Ref<LarvaeBody> body;
  Ref<LarvaePerception> perception;
  Ref<VPBehaviorTree> behaviorRunner;
  /// Run after start and after each reset; none runs no tree until one is handed over.
  Ref<BehaviorTreeAsset> startingBehavior;
  Ref<BehaviorTreeAsset> fullyCharmedBehavior;

  // Speeds in metres a second.
  float kickOutForceGrabbed = 10.0f;     ///< Out of an object held within 1.5 s.
  float kickOutForceNotGrabbed = 28.0f;  ///< Out of any other.
  float collisionKillForce = 20.0f;      ///< Strictly above it, a collision can kill.
  float invulnerabilityTime = 1.0f;      ///< Seconds of grace after waking and after infesting.
  bool canBeKilledByPlayer = true;
  bool inGreenhousePot = false;
  int mechDamageOnInvade = 20;
  /// Charm timer levels, in seconds of song.
  float noticeSingingDuration = 0.7f;
  float fullyCharmedDuration = 4.0f;  ///< Drawn a little around this at waking.

  /// Set by the charmed tasks while no other glob may be given to it.
  bool charmedTargetIsLocked = false;

  Event<VPEnemy&>& OnDefeated() override { return onBrainDefeated; }

  float GetRemainingHealth() const override;
  float GetMaxHealth() const override { return 1.0f; }
  Vec3 GetVelocity() const override { return _runningVelocity; }
  bool IsCharmed() const override { return _isCharmed; }
  bool IsDefeated() const override;
  VPTransform GetBodyTrans() const override;
  VPTransform GetRespawnTrans() const override;
  bool IsAggroed() const override;
  /// Only asks the tree to notice the mech: no music, chain or event.
  void Aggro() override;
  void Charm() override;
  /// The amount and the perpetrator do not matter.
  void TakeDamage(float damage, Ref<Transform> perpetrator) override;
  bool SetSpawned(bool shouldBeSpawned, bool forceRedundantSets = false) override;
  void DoReset() override;

  void RunBehavior(Ref<BehaviorTreeAsset> tree);
  void ResetBehaviorExecution();
  bool TryConsumeAggroFlag() { return std::exchange(forceAggroFlag, false); }
  void Uncharm(bool updateVisuals);
  /// None clears it.
  void SetCharmedTargetProjectile(Ref<PuppetProjectile> target);
  void AttachToPot(Ref<LarvaeStoragePot> pot);
  void DetachFromPot();
  Ref<LarvaeStoragePot> GetActivePot() const { return activePot; }
  Ref<VPObject> GetInfestedVPObject() const;
  /// A free one that larvae may infest, from a random start.
  static Ref<VPObject> GetFirstInfestableMainRoomProp();

  /// Within [0, `fullyCharmedDuration`].
  float GetCharmedTimer() const { return charmedTimer; }
  /// +1 or -4 in the last frame.
  float GetLastCharmDirection() const { return lastCharmDirection; }
  float GetInvulnerabilityTimestamp() const { return invulnerabilityTimestamp; }

  void CheckCollisionForKill(const Collision& collision);

 protected:
  void WhenWoken() override;
  void WhenStarted() override;
  void WhenDestroyed() override;

 private:
  VP_DESCRIBED(EnemyLarvaeBrain);

  void EveryFrame() override;

  Routine RunStartingBehaviorOnDelay();
  void UpdateRunningVelocity();
  void UpdateCharmTimer();
  void SeedVelocityAverage();
  bool IsInvulnerable() const;
  void KillBy(bool byPlayer);
  void KillWithSplash();
  void OnBodyKilled(LarvaeBody& killed, bool wasKilledByPlayer);
  void OnEnterInfest(LarvaeBody& larva, IInfestable& infested);
  void OnExitInfest(LarvaeBody& larva, IInfestable& exited, bool wasEvictedRudely);
  void OnInfestedVPObjectCollision(const Collision& collision);
  void OnVacuumIn(ShopVacTool& vacuum, VPObject& object);

  bool _isCharmed = false;
  Ref<LarvaeStoragePot> activePot;
  bool forceAggroFlag = false;
  float invulnerabilityTimestamp = 0.0f;
  float charmedTimer = 0.0f;
  float lastCharmDirection = 0.0f;
  std::array<Ref<Collider>, 16> sphereOverlapAlloc;
  std::shared_ptr<BehaviorTreeVariable> cachedAggroVar;
  Vec3 _runningVelocity;
  Vec3 _previousPosition;
  Vec3 _mechVelocityExpMATimesN;
  bool needsVelocitySeed = true;
  Event<VPEnemy&> onBrainDefeated;
};

}  // namespace vp
