/*
 * Fills places with larvae borrowed from the shared pool. A plain group puts out its whole batch
 * in one call, each larva on a ring around the group, with its tree started at once. The ambient
 * group goes through that same call, but from a per-frame check that waits for its timestamp,
 * counts its living larvae against a cap and cuts the batch to fit. As larvae are registered with
 * an ambient group, their arena ranks are shifted. The handler at the end works apart from the
 * groups and gives a freshly made body a target to follow.
 */
#include "game/enemies/larvae/manager/larvae_spawn_group.h"

#include "engine/behaviour/behavior_tree_asset.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/prelude.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/enemies/larvae/invasion/larvae_invasion_manager.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/enemies/larvae/manager/larvae_pool.h"
#include "game/mech/hub/vp_mech.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/story/moments/transform_provider.h"

namespace vp {

VP_DESCRIBE(LarvaeSpawnGroup, BaseEnemyGroup) {
  VP_FIELDS(aggroOnStart, numToSpawn, spawnRadii, overrideBTree);
}
VP_DESCRIBE(AmbientLarvaeSpawnGroup, LarvaeSpawnGroup) {
  VP_FIELDS(maxLarvae, spawnInterval, spawnWhileNotLooking, visibilityBoundsCol, spawnWhileMechAway,
            minimumMechDistance, arenaStatsBias);
}
VP_DESCRIBE(OnLarvaeSpawnedHandler, Component) { VP_FIELDS(_iObjectSpawner, _startingTarget); }

namespace {

using Rank = LarvaeArenaStats::Rank;

// Shares of the pool in use above which ambient groups keep fewer larvae.
constexpr float kCrowdedPool = 0.8f;
constexpr float kBusyPool = 0.6f;
constexpr float kCrowdedShare = 0.5f;
constexpr float kBusyShare = 0.75f;

// Changes the rank in place. Normal passes a shift of 0 and so only applies the bounds D to A; the
// skews draw a random shift on each call, and SkewHigh also moves the bounds to C and S.
void BiasRank(Rank& rank, AmbientLarvaeSpawnGroup::ArenaStatsBias bias) {
  using Bias = AmbientLarvaeSpawnGroup::ArenaStatsBias;
  switch (bias) {
    case Bias::Normal:
      return LarvaeArenaStats::ModifyRank(rank, 0, Rank::D, Rank::A);
    case Bias::SkewLow:
      return LarvaeArenaStats::ModifyRank(rank, Random::Range(-2, 1), Rank::D, Rank::A);
    case Bias::SkewHigh:
      return LarvaeArenaStats::ModifyRank(rank, Random::Range(0, 3), Rank::C, Rank::S);
  }
}

}  // namespace

void LarvaeSpawnGroup::Initialize(InitializeMode mode) {
  PoolBasedEnemyGroup::Initialize(mode);
  // Other modes spawn nothing here. SkipRepeatSpawns together with enabledOnStart is also the one
  // pairing that keeps EnableAndSpawn silent.
  if (mode == InitializeMode::FirstSetup && enabledOnStart) {
    EnableAndSpawn(SpawnAndEnableOption::SkipRepeatSpawns);
  }
}

bool LarvaeSpawnGroup::EnableAndSpawn(SpawnAndEnableOption options) {
  const Ref<LarvaeManager> manager = LarvaeManager::I();
  // Checked before the base class is called, so a refused attempt leaves the base's spawn state as
  // it was.
  if (!manager || !manager->IsSpawningAllowed()) return false;
  if (!PoolBasedEnemyGroup::EnableAndSpawn(options)) return false;
  for (int i = 0; i < numToSpawn; ++i) {
    const Ref<EnemyLarvaeBrain> larva =
        SpawnEnemyFromPool(VPTransform(GetLarvaeSpawnPos(), Quat::Identity()));
    // A null larva costs only its own place: the loop goes on and the call still returns true.
    if (!larva) continue;
    if (aggroOnStart) larva->Aggro();
    larva->RunBehavior(overrideBTree ? overrideBTree
                                     : manager->GetLarvaeTemplateBrain()->startingBehavior);
  }
  if (options == SpawnAndEnableOption::AllowRepeatSpawns || !enabledOnStart) {
    manager->TryPlaySfx(manager->sfx_OnSpawn, GetTransform());
  }
  return true;
}

Vec3 LarvaeSpawnGroup::GetLarvaeSpawnPos() const {
  // The unit circle's y becomes world z. A direction of (0.6, 0.8) at distance 4 gives an offset
  // of (2.4, 0, 3.2).
  Vec2 direction = Random::InUnitCircle().Normalized();
  // A draw at the very centre has no direction; without this fallback the larva would land on the
  // group itself, inside the inner radius.
  if (direction.LengthSquared() == 0.0f) direction = Vec2(1.0f, 0.0f);
  const float distance = spawnRadii.RandomInRange();
  return GetTransform()->GetPosition() + Vec3(direction.x, 0.0f, direction.y) * distance;
}

Ref<EnemyLarvaeBrain> LarvaeSpawnGroup::SpawnEnemyFromPool(const VPTransform& spawnTrans) {
  const Ref<EnemyLarvaeBrain> larva = PoolBasedEnemyGroup::SpawnEnemyFromPool(spawnTrans);
  // Groups keep no verbose recording switch of their own: their larvae log quietly.
  if (larva) larva->body->useVerboseLogging = false;
  return larva;
}

void AmbientLarvaeSpawnGroup::WhenEnabled() {
  LarvaeSpawnGroup::WhenEnabled();
  // Starts a new wait on enabling, so a timestamp that ran out while the group was off doesn't
  // spawn at once.
  ScheduleNextAttempt();
}

void AmbientLarvaeSpawnGroup::ScheduleNextAttempt() {
  nextSpawnTimestamp = Time::Now() + spawnInterval.Lerp(intervalStream.Value());
}

bool AmbientLarvaeSpawnGroup::EnableAndSpawn(SpawnAndEnableOption options) {
  // Done before the attempt, so one that is refused also waits a full interval instead of being
  // retried every frame.
  ScheduleNextAttempt();
  return LarvaeSpawnGroup::EnableAndSpawn(options);
}

void AmbientLarvaeSpawnGroup::RegisterEnemy(VPEnemy& enemy) {
  LarvaeSpawnGroup::RegisterEnemy(enemy);
  const Ref<EnemyLarvaeBrain> larva = Ref<VPEnemy>(enemy).As<EnemyLarvaeBrain>();
  if (!larva) return;
  LarvaeArenaStats& stats = larva->body->arenaStats;
  // Each call draws its own shift, so under a skew the three ranks can move by different amounts.
  BiasRank(stats.eatSpeed, arenaStatsBias);
  BiasRank(stats.agility, arenaStatsBias);
  BiasRank(stats.discipline, arenaStatsBias);
}

// The cap shrinks in steps as the pool fills. With maxLarvae at 6, a pool 85% in use gives 3, one
// at 65% gives ceil(4.5) = 5, and one at 50% gives 6. The higher threshold must be tested first,
// since 85% passes both. Rounding up keeps a positive maximum from becoming 0, and a missing
// manager or pool counts as unused.
int AmbientLarvaeSpawnGroup::GetCap() const {
  const Ref<LarvaeManager> manager = LarvaeManager::I();
  const float used =
      manager && manager->GetPool() ? manager->GetPool()->GetUtilizationPercent() : 0.0f;
  if (used >= kCrowdedPool) return static_cast<int>(std::ceil(kCrowdedShare * maxLarvae));
  if (used >= kBusyPool) return static_cast<int>(std::ceil(kBusyShare * maxLarvae));
  return maxLarvae;
}

void AmbientLarvaeSpawnGroup::Tick() {
  const Ref<LarvaeManager> manager = LarvaeManager::I();
  if (!manager) return;
  if (manager->invasionManager && manager->invasionManager->isLockedDown) return;
  const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance();
  if (rooms && rooms->GetInteriorLODMode() == VPRoomManager::InteriorLODModes::ForcingLowExterior) {
    return;
  }
  if (Time::Now() <= nextSpawnTimestamp) return;
  const int cap = GetCap();
  const int living = GetNumLivingEnemies();
  // Leaves the timestamp alone, so a full group whose wait is over refills on the next tick after
  // a larva dies. A blocked attempt below starts a new wait instead.
  if (living >= cap || isCulled) return;
  if (spawnStatus == SpawnStatus::NotSpawned && WantsCull()) return;
  if (IsAttemptBlocked()) return ScheduleNextAttempt();
  const int configured = numToSpawn;
  // With a cap of 5, 4 living and a batch of 2, one larva is spawned. The check above guarantees
  // at least one free place. The field is put back afterwards because it is the configured size,
  // which GetNumStartingEnemies also reports.
  numToSpawn = std::min(numToSpawn, cap - living);
  EnableAndSpawn(SpawnAndEnableOption::AllowRepeatSpawns);
  numToSpawn = configured;
}

// Each condition counts only if its switch is on and the object it measures against exists; with
// neither, nothing blocks. The view test uses the camera's frustum alone, so a spot hidden behind
// a wall still counts as watched.
bool AmbientLarvaeSpawnGroup::IsAttemptBlocked() const {
  if (spawnWhileNotLooking && visibilityBoundsCol) {
    const Ref<Camera> camera = VPCameraAccess::GetMainCamera();
    if (camera && camera->GetFrustum().Intersects(visibilityBoundsCol->GetBounds())) return true;
  }
  if (spawnWhileMechAway && VPPlayerGlobals::Mech) {
    return Distance(VPPlayerGlobals::Mech->GetRootPosition(), GetTransform()->GetPosition()) <
           minimumMechDistance;
  }
  return false;
}

void OnLarvaeSpawnedHandler::OnSpawned(LarvaeBody& larva) {
  if (!_startingTarget) return;
  const Ref<Transform> target = _startingTarget->ProvideTransform();
  if (!target || !target->GetSceneObject()->FindInChildren<Collider>()) return;
  auto move = MakePooledShared<LarvaeBody::MoveTask>();
  const Ref<TransformProvider> provider = _startingTarget;
  // The goal asks the provider again at each evaluation, so the larva follows whatever transform
  // it gives at that moment. The lambda holds the provider and not this handler.
  move->goal = VPSpatialTarget(std::function<VPTransform()>([provider] {
    const Ref<Transform> current = provider ? provider->ProvideTransform() : nullptr;
    return current ? VPTransform(*current) : VPTransform();
  }));
  move->followIndefinitely = true;
  larva.AssignMovementTask(move);
}

}  // namespace vp
