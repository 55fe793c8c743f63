#pragma once

#include <unordered_set>

#include "engine/scene/transform.h"
#include "game/core/math/vp_transform.h"
#include "game/shell/scenes/resettable.h"

namespace vp {

class BaseEnemyGroup;
class PuppetProjectile;
class VPObject;
class VPRoom;

/// The root of every enemy: the one face that groups, tools and culling talk to. Each kind runs a
/// brain of its own. Time stamps are in pause-friendly seconds.
class VPEnemy : public Component, public IResettable {
 public:
  enum class PlayerVecinity { TooFar, Far, InRange, Close, TooClose };
  enum class Emotes { Surprise, Anger, Electric, Sleeping };

  /// The debris that has come off enemies.
  static inline std::unordered_set<Ref<VPObject>> allEnemyShards;

  PlayerVecinity currentVecinity = PlayerVecinity::TooFar;
  /// These stand for it in look-ups, and its own bolts pass through them.
  std::vector<Ref<Collider>> bodyColliders;
  float aggroChainRadius = 10.0f;  ///< Metres.
  bool ignoreGrouplessCulling = false;
  bool useCombatMusic = false;
  bool ElectricEnemy = true;  ///< May charge a shock at all.
  int personalSpaceAnnoyanceLevel = 0;

  Ref<BaseEnemyGroup> ownerGroup;
  bool hasBeenSpawned = false;

  // Kept by its pool.
  bool isPoolManaged = false;
  bool isInPool = false;
  int poolLifeIteration = 0;  ///< Tells a recycled enemy from the one met before.

  // Kept by `UpdateRoom`.
  Ref<VPRoom> lastRoom;
  float lastRoomCheckTs = 0.0f;
  float lastVisibleRoomCheckTs = 0.0f;

  static Ref<VPEnemy> GetEnemyFromCollider(Ref<Collider> collider);
  static bool TryGetEnemyFromCollider(Ref<Collider> collider, Ref<VPEnemy>& enemy);
  /// By the object's first collider alone.
  static Ref<VPEnemy> GetEnemyFromVPObject(Ref<VPObject> obj);
  static bool IsVpObjectAnEnemyShard(Ref<VPObject> obj) { return allEnemyShards.contains(obj); }

  // An enemy may redirect these to events of one of its parts.
  virtual Event<VPEnemy&>& OnDefeated() { return onDefeated; }
  virtual Event<VPEnemy&>& OnCharmed() { return onCharmed; }
  virtual Event<VPEnemy&>& OnAggroed() { return onAggroed; }

  virtual float GetRemainingHealth() const = 0;
  virtual float GetMaxHealth() const = 0;
  virtual bool IsDefeated() const = 0;
  /// `perpetrator` may be absent.
  virtual void TakeDamage(float damage, Ref<Transform> perpetrator) = 0;
  /// What its group's `KillAll` does to it.
  virtual void Kill();

  virtual VPTransform GetBodyTrans() const = 0;
  virtual VPTransform GetRespawnTrans() const = 0;
  virtual Vec3 GetVelocity() const { return velocity; }

  virtual bool IsAggroed() const = 0;
  virtual void Aggro();
  /// Aggroes its neighbours. At most one chain runs every 0.4 s among all enemies.
  virtual void PromptAggroChain();
  virtual void InfringePersonalSpace(int amount) { personalSpaceAnnoyanceLevel += amount; }
  virtual bool IsElectrified() const { return _isElectrified; }
  bool CanChargeShock() const;

  virtual bool IsCharmed() const { return false; }
  virtual void Charm() { OnCharmed().Raise(*this); }
  virtual void DogGooed() { Aggro(); }
  virtual void attachDogGlob(Ref<PuppetProjectile> glob);
  virtual void removeDogGlob(Ref<PuppetProjectile> glob) { std::erase(attachedGlobs, glob); }
  int GetAttachedGlobCount() const { return static_cast<int>(attachedGlobs.size()); }

  virtual void AssignOwnerGroup(Ref<BaseEnemyGroup> newOwner);
  /// Shows or hides its object. False when it was so already and nothing was done.
  virtual bool SetSpawned(bool shouldBeSpawned, bool forceRedundantSets = false);
  bool ResetIgnoresCheckpoints() const override { return false; }

  void UpdateRoom(bool useRespawnTransInsteadOfCurrent);
  /// For how long `UpdateRoom` has found it only where it cannot be seen.
  float GetTimeSinceVisible() const { return lastRoomCheckTs - lastVisibleRoomCheckTs; }

 protected:
  void WhenWoken() override;
  void WhenStarted() override;
  void WhenDestroyed() override;

  /// Makes look-ups of the collider answer this enemy.
  void RegisterCollider(Ref<Collider> collider);

  Vec3 velocity;
  bool startHidden = false;
  bool startAngry = true;
  bool _isElectrified = false;
  float shockCoolDownUntil = -9999.0f;
  std::vector<Ref<PuppetProjectile>> attachedGlobs;

 private:
  VP_DESCRIBED(VPEnemy);

  void SpawnIfGroupless();

  Event<VPEnemy&> onDefeated;
  Event<VPEnemy&> onCharmed;
  Event<VPEnemy&> onAggroed;
};
VP_ENUM(VPEnemy::PlayerVecinity, TooFar, Far, InRange, Close, TooClose);
VP_ENUM(VPEnemy::Emotes, Surprise, Anger, Electric, Sleeping);

namespace VPEnemyExtensions {

inline bool IsDefeatedOrNull(Ref<VPEnemy> enemy) { return !enemy || enemy->IsDefeated(); }

}  // namespace VPEnemyExtensions
}  // namespace vp
