/*
 * Turns the mech's approach into a rattling locker and, once SpawnLarvae is called, into a larvae
 * encounter with two follow-up routines. One watches for the defeat and reports it to
 * SpaLevelController; the other signals the next locker. The spawned flag blocks a second spawn
 * and ends the repeated rattling, until DoReset clears it and stops the stored routines.
 */
#include "game/enemies/robots/spa/locker_larvae_spawner.h"

#include "engine/behaviour/behavior_tree_asset.h"
#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/chapters/spa/hub/spa_level_controller.h"
#include "game/chapters/spa/lockers/locker_behaviour.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/enemies/framework/enemy_encounter_group.h"
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"
#include "game/mech/locomotion/mech_locomotion.h"

namespace vp {
namespace {

constexpr float kRattleGap = 2.0f;        // seconds between the rattles of a grab locker
constexpr float kNextLockerDelay = 3.0f;  // seconds after the larvae came out

}  // namespace

VP_DESCRIBE(LockerLarvaeSpawner, Component) {
  VP_FIELDS(locker, LarvaeEncounter, ambushBehavior, shouldRattle, spawnOnGrab, shouldAmbush,
            NextLarvaeLockerToSpawn);
  VP_OPERATIONS(SpawnLarvae, RattleSpawnLarvae);
  VP_READOUT("spawned", self.spawned);
}

void LockerLarvaeSpawner::WhenTriggerEntered(Collider& other) {
  if (!other.FindComponent<MechLocomotion>()) return;
  if (spawnOnGrab) {
    // The mech can enter the trigger many times; rattling stays set until a reset, so only one
    // chain of rattles runs.
    if (spawned || rattling) return;
    rattling = true;
    rattleRoutine = GlobalCoroutineContainer::AddThread(C_RepeatRattle(), this);
  } else if (!spawned) {
    RattleSpawnLarvae();
  }
}

void LockerLarvaeSpawner::RattleSpawnLarvae() {
  rattleRoutine = GlobalCoroutineContainer::AddThread(C_RattleAndOpen(), this);
}

Routine LockerLarvaeSpawner::C_RepeatRattle() {
  co_yield locker->RattleLocker();
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kRattleGap, this);
  // Each round starts the next as a new thread and stores its handle, so DoReset can stop
  // whichever round is current. The gap counts from the end of a rattle.
  if (!spawned) rattleRoutine = GlobalCoroutineContainer::AddThread(C_RepeatRattle(), this);
}

Routine LockerLarvaeSpawner::C_RattleAndOpen() {
  if (shouldRattle) co_yield locker->RattleLocker();
  // Checked after the rattle, so a door that was opened meanwhile is not opened again.
  if (!locker->IsOpen() && !spawnOnGrab) {
    GlobalCoroutineContainer::AddThread(locker->OpenLocker(), this);
  }
}

void LockerLarvaeSpawner::SpawnLarvae() {
  if (spawned) return;
  if (SpaLevelController::i) SpaLevelController::i->OnLarvaeSpawn.Raise();
  StopWatches();
  larvaeLifetime = GlobalCoroutineContainer::AddThread(C_WatchLarvaeLifetime(), this);
  LarvaeEncounter->EnableAndSpawn(BaseEnemyGroup::SpawnAndEnableOption::SkipRepeatSpawns);
  // Needs both the flag and a behaviour asset. It runs after EnableAndSpawn, since it works on the
  // enemies of the encounter, and passes over those without a larvae brain.
  if (ambushBehavior && shouldAmbush) {
    for (const Ref<VPEnemy>& enemy : LarvaeEncounter->GetEnemies()) {
      if (const Ref<EnemyLarvaeBrain> brain = enemy.As<EnemyLarvaeBrain>()) {
        brain->RunBehavior(ambushBehavior);
      }
    }
  }
  spawned = true;
  nextLockerRoutine = GlobalCoroutineContainer::AddThread(C_RaiseNextLocker(), this);
}

Routine LockerLarvaeSpawner::C_WatchLarvaeLifetime() {
  while (!LarvaeEncounter->isDefeated) co_yield Wait::NextFrame();
  // Raised once per watch, as the routine ends here. This balances the OnLarvaeSpawn raised in
  // SpawnLarvae, which listeners that count larvae rely on.
  if (SpaLevelController::i) SpaLevelController::i->OnLarvaeDie.Raise();
}

Routine LockerLarvaeSpawner::C_RaiseNextLocker() {
  // Runs from the spawn, whether or not the larvae have been defeated by then.
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kNextLockerDelay, this);
  NextLarvaeLockerToSpawn.Raise();
}

// A reset also ends the watch and the next-locker call, or a reload followed by a second spawn
// would report one encounter's defeat twice.
void LockerLarvaeSpawner::StopWatches() {
  if (larvaeLifetime.IsActive()) larvaeLifetime.Stop();
  larvaeLifetime = {};
  if (nextLockerRoutine.IsActive()) nextLockerRoutine.Stop();
  nextLockerRoutine = {};
}

void LockerLarvaeSpawner::DoReset() {
  rattling = false;
  if (rattleRoutine.IsActive()) rattleRoutine.Stop();
  rattleRoutine = {};
  StopWatches();
  spawned = false;
}

}  // namespace vp
