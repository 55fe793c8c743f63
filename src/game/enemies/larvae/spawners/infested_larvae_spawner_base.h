#pragma once

#include "game/audio/vp_audio_emitter.h"
#include "game/core/math/min_max_range.h"
#include "game/enemies/framework/pool_based_enemy_group.h"
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"

namespace vp {

class BehaviorTreeAsset;
class IInfestable;
class LarvaeBody;
class VPAudioEvent;

/// A group whose larvae hide inside an object of the world until the mech comes near, the group is
/// aggroed or a larva is knocked out; then they all burst out. It rustles and plays a warning loop
/// as the mech approaches. Range tests run one frame in 16, staggered over the spawners.
class InfestedLarvaeSpawnerBase : public PoolBasedEnemyGroup<EnemyLarvaeBrain> {
 public:
  static constexpr int kTickSpacing = 16;

  Ref<BehaviorTreeAsset> ambushBehavior;
  Ref<BehaviorTreeAsset> kickedOutBehavior;
  float aggroRadius = 10.0f;  ///< Metres, horizontally.
  /// Metres of the mech above the object within which every range test holds.
  MinMaxRange aggroCylinderExtents{-3.0f, 3.0f};
  int numLarvae = 3;
  Event<> OnEmerge;
  float rustleInterval = 3.0f;       ///< Seconds of engine time.
  float warnRustleDistance = 15.0f;  ///< Metres, horizontally.
  Ref<VPAudioEvent> sfx_rustle;
  Ref<VPAudioEvent> sfx_warningLoop;

  int GetNumStartingEnemies() const override { return numLarvae; }
  void Initialize(InitializeMode mode) override;
  bool EnableAndSpawn(SpawnAndEnableOption options) override;
  using BaseEnemyGroup::EnableAndSpawn;
  void AggroAll() override;
  void ExecuteReset(ResetReason reason) override;
  bool WantsCull() override;
  bool WantsUncull() override;

  bool HasEmerged() const { return hasEmerged; }
  /// Inside the vertical cylinder around the object, of that radius and `aggroCylinderExtents`.
  bool IsPlayerInRange(Vec3 mechPos, Vec3 objPos, float radius) const;

 protected:
  virtual Ref<Transform> GetInfestedCenter() const = 0;
  virtual std::string GetInfestedName() const = 0;
  virtual void InfestLarvae(EnemyLarvaeBrain& larva) = 0;
  virtual bool IsLarvaeInfestingOurObject(const EnemyLarvaeBrain& larva) const = 0;
  virtual void OnLarvaeEjectedByOutsideForce(LarvaeBody& larva, IInfestable& infestable,
                                             bool wasEvictedRudely) = 0;

  void WhenStarted() override;
  void RegisterEnemy(VPEnemy& enemy) override;
  void DeregisterEnemy(VPEnemy& enemy) override;

  void EmergeLarvae(bool ambush);
  void StopListeningForEjection(EnemyLarvaeBrain& larva);
  /// The mech's eye, or nothing without a mech.
  static std::optional<Vec3> GetMechPos();
  bool IsMechInAggroRange() const;

 private:
  VP_DESCRIBED(InfestedLarvaeSpawnerBase);

  void EveryFrame() override;
  void Tick(Vec3 mechPos, Vec3 objPos);
  void StopWarningLoop();

  static inline int startedSpawners = 0;

  bool hasEmerged = false;
  float lastRustleTimestamp = -Math::kInfinity;
  float startWarningLoopRadius = 0.0f;
  /// Tests false once the emitter plays another sound.
  VPAudio::HeldEmitter loopEmitter;
  /// Once per spawner, also across resets.
  bool hasPlayedWarningLoop = false;
  int tickSpacingOffset = 0;
};

}  // namespace vp
