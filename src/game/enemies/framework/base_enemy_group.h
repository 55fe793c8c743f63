#pragma once

#include "game/audio/music/vp_music_manager.h"
#include "game/core/logging/wren_channel_handle.h"
#include "game/enemies/framework/vp_enemy.h"

namespace vp {

class VPSceneRoot;

/// Enemies that are spawned, aggroed, defeated, culled and reset together. A subclass says which
/// they are, and spawns them whenever `EnableAndSpawn` here allows it.
class BaseEnemyGroup : public Component, public IResettable {
 public:
  enum class SpawnStatus { NotSpawned, HasSpawned, AwaitingRespawnAfterReset, SkippedSpawn };
  enum class InitializeMode { FirstSetup, LoadAlreadyDefeated, LoadCulled };
  enum class ResetReason { LevelReload, Uncull };
  enum class SpawnAndEnableOption { SkipRepeatSpawns, AllowRepeatSpawns };
  using Enemies = std::vector<Ref<VPEnemy>>;

  Event<VPEnemy&> OnSpawnEnemy;
  Event<VPEnemy&> OnDeregisterEnemy;
  Event<VPEnemy&> OnAnyEnemyDefeated;
  /// At every defeat or charm that leaves fewer than two, or at most a fifth.
  Event<> onMostlyDefeated;
  Event<> onDefeated;

  bool enabledOnStart = false;
  bool ignoreParentEnables = false;
  bool spawnInEasyMode = true;
  bool saveDefeatedness = false;
  int saveId = -1;  ///< Distinct within its scene.
  bool ResetOnDeath = true;
  bool stayEnabledOnReset = false;
  bool isUncullable = false;

  SpawnStatus spawnStatus = SpawnStatus::NotSpawned;
  bool isDefeated = false;
  bool isCulled = false;
  /// A group with a parent is initialised, culled and reset through it.
  Ref<BaseEnemyGroup> parentGroup;

  virtual const Enemies& GetEnemies() const = 0;
  virtual int GetNumStartingEnemies() const = 0;
  int GetNumLivingEnemies() const;
  /// 0..1. Charmed enemies count as defeated.
  float GetPercentDefeated() const { return _percentDefeated; }
  /// The same share as it stands now over `GetEnemies`, which for an encounter counts each of its
  /// spawners' enemies as it falls: `GetPercentDefeated` hears of them only once a whole spawner
  /// is.
  float CountShareDefeated() const { return ShareDefeated(CountAlive()); }

  virtual void Initialize(InitializeMode mode);
  /// False when the spawn is not allowed.
  virtual bool EnableAndSpawn(SpawnAndEnableOption options);
  void EnableAndSpawn() { EnableAndSpawn(SpawnAndEnableOption::SkipRepeatSpawns); }
  void EnableAndSpawnAllowRepeats() { EnableAndSpawn(SpawnAndEnableOption::AllowRepeatSpawns); }
  void RespawnIfDefeated();
  virtual void AggroAll();
  virtual void KillAll();
  /// Without the defeat's event, save and end of music.
  virtual void KillAllPreventCallbacks();
  virtual void SetDefeatedness(bool isdefeated) { isDefeated = isdefeated; }
  void CheckIfDefeated();
  void MarkDefeatedOnDisk();
  void UpCombatMusicIntensity();
  void LowerCombatMusicIntensity();

  void DoReset() override;
  bool ResetIgnoresCheckpoints() const override { return true; }
  virtual void ExecuteReset(ResetReason reason);

  virtual float GetCullDistance() const;
  virtual float GetUncullDistance() const;
  virtual bool WantsCull();
  virtual bool WantsUncull();
  virtual void SetCulled(bool shouldBeCulled);
  /// Among all groups, rooms are looked up afresh at most twice a second.
  void UpdateSpawnCenterRoom();
  void EnsureHasFirstSpawnCenterRoom();
  float GetTimeSinceSpawnCenterVisible() const;

 protected:
  void WhenWoken() override;
  void WhenStarted() override;
  void WhenDisabled() override { StopCombatMusicIfWanted(); }
  void WhenDestroyed() override;

  void RegisterEnemies(const Enemies& enemies);
  virtual void RegisterEnemy(VPEnemy& enemy);
  /// The enemy keeps its owner group.
  virtual void DeregisterEnemy(VPEnemy& enemy);
  virtual void DespawnEnemy(VPEnemy& enemy);
  virtual void OnEnemyDefeated(VPEnemy& enemy);
  virtual void OnAnyEnemyAggroed(VPEnemy& enemy);
  void OnEnemyCharmed(VPEnemy& /*enemy*/) { CheckIfDefeated(); }
  /// Also updates the share defeated.
  virtual bool CalculateDefeatedness();
  virtual void CheckMostlyDefeated(int numEnemiesAlive);
  /// Neither defeated nor charmed.
  int CountAlive() const;
  float ShareDefeated(int alive) const;

  /// Its own position always counts.
  virtual float GetClosestSqrDistOfAnyEnemyForCulling(const Enemies& enemies) const;
  virtual bool AreAllEnemiesInNonVisibleRooms(const Enemies& enemies);
  /// For the debug recorder: each enemy with its room and that room's level of detail.
  virtual std::string DescribeEnemyRooms() const;

  Ref<VPSceneRoot> sceneRoot;
  WrenChannelHandle channel;
  bool playCombatMusic = false;
  VPMusicManager::CombatMusicIntensity combatMusicIntensity{};

 private:
  VP_DESCRIBED(BaseEnemyGroup);
  /// An encounter despawns the enemies of its spawners through them.
  friend class EnemyEncounterGroup;

  /// From last to first, over a copy: despawning and killing take enemies off the list.
  void ForEachEnemyBackwards(FunctionRef<void(VPEnemy&)> visit);
  bool HasParentSpawned() const;
  void LeaveResetList();
  void StopCombatMusicIfWanted();

  std::vector<Ref<VPObject>> resetLinkedObjects;
  bool useCustomCullingDistances = false;
  float overrideCullDistance = 90.0f;  // metres
  float overrideUncullDistance = 80.0f;
  bool stopCombatMusicWhenDone = true;

  bool isAddedToResetList = false;
  float _percentDefeated = 0.0f;
  Ref<VPRoom> lastSpawnCenterRoom;
  // Pause-friendly seconds.
  float lastSpawnCenterRoomCheckTs = -1.0f;
  float lastVisibleSpawnCenterRoomCheckTs = -1.0f;
};
VP_ENUM(BaseEnemyGroup::SpawnStatus, NotSpawned, HasSpawned, AwaitingRespawnAfterReset,
        SkippedSpawn);
VP_ENUM(BaseEnemyGroup::InitializeMode, FirstSetup, LoadAlreadyDefeated, LoadCulled);
VP_ENUM(BaseEnemyGroup::ResetReason, LevelReload, Uncull);
VP_ENUM(BaseEnemyGroup::SpawnAndEnableOption, SkipRepeatSpawns, AllowRepeatSpawns);

}  // namespace vp
