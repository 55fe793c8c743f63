/*
 * Runs a group whose larvae wait inside something until the mech comes near or one is knocked out.
 * Enabling it takes larvae from the pool, leaves them without a tree and hands each to the derived
 * class to hide. A spaced tick then compares the mech with the hiding place and plays warnings or
 * brings the larvae out, while ejections go to the derived class's handler. Emerging ends the
 * ticks until a reset clears the flag.
 */
#include "game/enemies/larvae/spawners/infested_larvae_spawner_base.h"

#include "engine/behaviour/behavior_tree_asset.h"
#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/math/vector_helpers.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/enemies/sculptures/behaviourtree/vp_behavior_tree.h"
#include "game/mech/hub/vp_mech.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {

VP_DESCRIBE(InfestedLarvaeSpawnerBase, BaseEnemyGroup) {
  VP_FIELDS(ambushBehavior, kickedOutBehavior, aggroRadius, aggroCylinderExtents, numLarvae,
            OnEmerge, rustleInterval, warnRustleDistance, sfx_rustle, sfx_warningLoop);
  VP_OPERATIONS(AggroAll);
}

void InfestedLarvaeSpawnerBase::WhenStarted() {
  PoolBasedEnemyGroup::WhenStarted();
  // The warning loop starts where its sound can first be heard, at the event's own maximum
  // distance.
  startWarningLoopRadius = sfx_warningLoop ? sfx_warningLoop->GetData().maxDistance : 0.0f;
  // Spreads the spawners over the frames. If the spacing were 10, one started at a count of 13
  // would get offset 3 and tick on frames 3, 13, 23 and so on.
  tickSpacingOffset = startedSpawners % kTickSpacing;
  ++startedSpawners;
}

void InfestedLarvaeSpawnerBase::Initialize(InitializeMode mode) {
  PoolBasedEnemyGroup::Initialize(mode);
  if (mode == InitializeMode::FirstSetup && enabledOnStart) {
    EnableAndSpawn(SpawnAndEnableOption::SkipRepeatSpawns);
  }
}

bool InfestedLarvaeSpawnerBase::EnableAndSpawn(SpawnAndEnableOption options) {
  if (!PoolBasedEnemyGroup::EnableAndSpawn(options)) return false;
  const VPTransform center(*GetInfestedCenter());
  for (int i = 0; i < numLarvae; ++i) {
    const Ref<EnemyLarvaeBrain> larva = SpawnEnemyFromPool(center);
    // When the pool gives nothing, the rest of the batch is dropped; larvae already hidden stay,
    // and the call still returns true.
    if (!larva) break;
    // It hides without a tree until it comes out, also past the pool's delayed start.
    larva->startingBehavior = nullptr;
    larva->RunBehavior(nullptr);
    InfestLarvae(*larva);
  }
  return true;
}

void InfestedLarvaeSpawnerBase::RegisterEnemy(VPEnemy& enemy) {
  PoolBasedEnemyGroup::RegisterEnemy(enemy);
  if (const Ref<EnemyLarvaeBrain> larva = Ref<VPEnemy>(&enemy).As<EnemyLarvaeBrain>()) {
    // Paired with the removal in DeregisterEnemy. Larvae are pooled, so a subscription left behind
    // would report one that by then serves another group.
    larva->body->onExitInfest.Add(*this, &InfestedLarvaeSpawnerBase::OnLarvaeEjectedByOutsideForce);
  }
}

void InfestedLarvaeSpawnerBase::DeregisterEnemy(VPEnemy& enemy) {
  if (const Ref<EnemyLarvaeBrain> larva = Ref<VPEnemy>(&enemy).As<EnemyLarvaeBrain>()) {
    StopListeningForEjection(*larva);
  }
  PoolBasedEnemyGroup::DeregisterEnemy(enemy);
}

void InfestedLarvaeSpawnerBase::StopListeningForEjection(EnemyLarvaeBrain& larva) {
  if (larva.body) {
    larva.body->onExitInfest.Remove(*this,
                                    &InfestedLarvaeSpawnerBase::OnLarvaeEjectedByOutsideForce);
  }
}

// Gives no position unless the mech, its motion root and its eye detector all exist; callers treat
// that as out of range.
std::optional<Vec3> InfestedLarvaeSpawnerBase::GetMechPos() {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (!mech || !mech->motionRoot || !mech->eyeHitDetector) return std::nullopt;
  return mech->eyeHitDetector->GetTransform()->GetPosition();
}

// Height is limited by aggroCylinderExtents, apart from the radius. The same limits hold for the
// warning loop, the rustle and the aggro check.
bool InfestedLarvaeSpawnerBase::IsPlayerInRange(Vec3 mechPos, Vec3 objPos, float radius) const {
  return ZoExtensions::IsPointInCylinder(mechPos, radius, objPos, aggroCylinderExtents.min,
                                         aggroCylinderExtents.max);
}

bool InfestedLarvaeSpawnerBase::IsMechInAggroRange() const {
  const std::optional<Vec3> mechPos = GetMechPos();
  return mechPos && IsPlayerInRange(*mechPos, GetInfestedCenter()->GetPosition(), aggroRadius);
}

void InfestedLarvaeSpawnerBase::EveryFrame() {
  if (Time::FrameCount() % kTickSpacing != tickSpacingOffset || hasEmerged) return;
  const std::optional<Vec3> mechPos = GetMechPos();
  if (!mechPos) return;
  Tick(*mechPos, GetInfestedCenter()->GetPosition());
}

void InfestedLarvaeSpawnerBase::Tick(Vec3 mechPos, Vec3 objPos) {
  if (!hasPlayedWarningLoop && sfx_warningLoop &&
      IsPlayerInRange(mechPos, objPos, startWarningLoopRadius)) {
    // Set on the first start, so a mech that leaves the radius and returns doesn't start a second
    // loop.
    hasPlayedWarningLoop = true;
    loopEmitter = sfx_warningLoop->PlayEvent(GetTransform());
  }
  // Tested before the rustle, so a tick that brings the larvae out plays none.
  if (IsPlayerInRange(mechPos, objPos, aggroRadius)) return EmergeLarvae(/*ambush=*/false);
  if (Time::Now() - lastRustleTimestamp > rustleInterval &&
      IsPlayerInRange(mechPos, objPos, warnRustleDistance)) {
    // The interval restarts here even with no rustle sound set. A mech out of range doesn't
    // restart it, so one arriving after a long gap hears a rustle on the first tick in range.
    lastRustleTimestamp = Time::Now();
    if (sfx_rustle) sfx_rustle->PlayEvent(GetTransform());
  }
}

void InfestedLarvaeSpawnerBase::StopWarningLoop() {
  // The pooled emitter may carry another sound by now; then it is no longer ours to stop.
  loopEmitter.Stop();
  loopEmitter = nullptr;
}

// The flag goes up first, so a handler that checks HasEmerged can't start this again from within.
// The loop walks a copy of the enemy list, which stays valid if the group's own list changes as
// larvae leave.
void InfestedLarvaeSpawnerBase::EmergeLarvae(bool ambush) {
  hasEmerged = true;
  StopWarningLoop();
  const Ref<LarvaeManager> sounds = LarvaeManager::I();
  // Leaving the object raises the ejection event, which must no longer reach this spawner.
  for (const Ref<VPEnemy>& enemy : std::vector(GetEnemies())) {
    const Ref<EnemyLarvaeBrain> larva = enemy.As<EnemyLarvaeBrain>();
    if (!larva || larva->IsDefeated()) continue;
    const bool runsOwnTree = larva->behaviorRunner->GetAsset() != nullptr;
    // Skips a larva that is already out and running a tree. One that is out but has none, such as
    // a larva that never got into its hiding place, is still given one.
    if (!IsLarvaeInfestingOurObject(*larva) && runsOwnTree) continue;
    StopListeningForEjection(*larva);
    larva->body->ExitInfest(!ambush);
    larva->RunBehavior(ambush ? ambushBehavior : kickedOutBehavior);
    if (!ambush && sounds) {
      sounds->TryPlaySfx(sounds->sfx_EvictedFromInfested, larva->body->GetHeadPosition(),
                         larva->body->spaceType);
    }
  }
  // Raised after the larvae have their trees, even if none was left to bring out.
  OnEmerge.Raise();
}

void InfestedLarvaeSpawnerBase::AggroAll() {
  // Hidden larvae must come out first, so that the base class rouses ones that already have a
  // tree.
  if (!hasEmerged) EmergeLarvae(/*ambush=*/IsMechInAggroRange());
  PoolBasedEnemyGroup::AggroAll();
}

void InfestedLarvaeSpawnerBase::ExecuteReset(ResetReason reason) {
  hasEmerged = false;
  PoolBasedEnemyGroup::ExecuteReset(reason);
}

bool InfestedLarvaeSpawnerBase::WantsCull() {
  // Until they emerge, the group is judged by the distance of the hiding place; afterwards the
  // base class's rule applies.
  if (hasEmerged) return PoolBasedEnemyGroup::WantsCull();
  if (isUncullable) return false;
  const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance();
  if (rooms && rooms->GetInteriorLODMode() == VPRoomManager::InteriorLODModes::ForcingLowExterior) {
    return false;
  }
  const float cull = GetCullDistance();
  // Compares squares to spare a root: a cull distance of 50 is tested as 2500. Where the uncull
  // distance is the smaller one, a point between the two passes neither test and the group stays
  // as it is.
  return DistanceSquared(GetInfestedCenter()->GetPosition(),
                         VPEnemyManager::GetCullReferencePoint()) > cull * cull;
}

bool InfestedLarvaeSpawnerBase::WantsUncull() {
  const float uncull = GetUncullDistance();
  return DistanceSquared(GetInfestedCenter()->GetPosition(),
                         VPEnemyManager::GetCullReferencePoint()) < uncull * uncull;
}

}  // namespace vp
