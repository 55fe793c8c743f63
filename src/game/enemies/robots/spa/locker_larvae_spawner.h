#pragma once

#include "engine/scene/component.h"
#include "game/shell/scenes/resettable.h"

namespace vp {

class BehaviorTreeAsset;
class EnemyEncounterGroup;
class LockerBehaviour;

/// A spa locker with larvae inside. The mech walking up rattles it and opens it, or, for a locker
/// that waits to be grabbed, rattles it every 3 s; opening it lets an encounter of larvae out.
class LockerLarvaeSpawner final : public Component, public IResettable {
 public:
  /// Raised 3 s after the larvae came out.
  Event<> NextLarvaeLockerToSpawn;

  /// Once until a reset.
  void SpawnLarvae();
  /// Rattles, then opens the locker unless it waits to be grabbed.
  void RattleSpawnLarvae();

  bool IsSpawned() const { return spawned; }
  bool IsRattling() const { return rattling; }

  bool ResetIgnoresCheckpoints() const override { return false; }
  void DoReset() override;

 private:
  VP_DESCRIBED(LockerLarvaeSpawner);

  void WhenTriggerEntered(Collider& other) override;

  Routine C_RepeatRattle();
  Routine C_RattleAndOpen();
  Routine C_WatchLarvaeLifetime();
  Routine C_RaiseNextLocker();
  void StopWatches();

  Ref<LockerBehaviour> locker;
  Ref<EnemyEncounterGroup> LarvaeEncounter;
  Ref<BehaviorTreeAsset> ambushBehavior;
  bool shouldRattle = true;
  /// The larvae wait for the door to be grabbed: the locker keeps rattling and stays shut.
  bool spawnOnGrab = false;
  bool shouldAmbush = false;

  bool rattling = false;
  bool spawned = false;
  RoutineHandle rattleRoutine;
  RoutineHandle larvaeLifetime;
  RoutineHandle nextLockerRoutine;
};

}  // namespace vp
