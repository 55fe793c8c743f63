/*
 * Carries out one spawn pass for any kind of spawner and undoes it again. DoSpawn decides how many
 * copies to make, draws a template for each and takes the copy from the info's pool. OnSpawned
 * then has the derived class place it, snaps it to the ground and lists it. Spawners found inside
 * placed copies run only after this spawner's own copies are done. The lists, the counters and the
 * cached info belong to the pass under way, so one spawner runs one pass at a time, and UnSpawn
 * returns just what those lists hold.
 */
#include "game/enemies/bosses/generator/base_object_spawner.h"

#include "engine/math/geometry.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/core/collections/weighted_random.h"
#include "game/core/math/random_helpers.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/enemies/bosses/generator/editor_time.h"
#include "game/enemies/bosses/generator/generator_system_info.h"
#include "game/enemies/bosses/generator/object_spawners.h"
#include "game/enemies/bosses/generator/spawn_object_provider.h"

namespace vp {

VP_DESCRIBE(BaseObjectSpawner, Component) {
  VP_FIELDS(_spawnCategoriesMask, _spawnChance, _templateSource, _spawnObjectProvider,
            _directTemplateReferences, _previousTemplate, _snapToGround, _snapDirectionSpace,
            _alignToSurfaceNormal, _hideIfNoGround, _groundLayerMask, _dontShowLayerMask, _useDelay,
            _fixedDelay, _delayRange, _randomDelay);
  VP_OPERATIONS(DebugSetUp);
}

namespace {

constexpr float kSnapRayLift = 20;     // metres back along the snap direction
// Measured from the lifted start, so the ray reaches 200 - 20 = 180 metres past the copy.
constexpr float kSnapRayLength = 200;  // metres

}  // namespace

const std::map<BaseObjectSpawner::SpawnerTypes, const ClassInfo*>& BaseObjectSpawner::TypeDict() {
  // Built on the first call and then shared.
  static const std::map<SpawnerTypes, const ClassInfo*> types{
      {SpawnerTypes::Target, &ClassOf<TargetObjectSpawner>()},
      {SpawnerTypes::MultiPoint, &ClassOf<MultiPointObjectSpawner>()},
      {SpawnerTypes::Grid, &ClassOf<GridObjectSpawner>()},
      {SpawnerTypes::Spline, &ClassOf<SplineObjectSpawner>()},
      {SpawnerTypes::Mesh, &ClassOf<MeshObjectSpawner>()},
      {SpawnerTypes::Bounds, &ClassOf<BoundsObjectSpawner>()},
  };
  return types;
}

// The sources are flags and add up: 2 | 8 takes the info's templates and the direct references
// together. The category mask filters what the providers give, not the direct references. The
// result borrows its pointers, and DoSpawn holds them across frames, so _directTemplateReferences
// must not grow or shrink during a pass.
std::vector<const IWeightedSpawnTemplate*> BaseObjectSpawner::GetPotentialSpawns(
    const IGeneratorInfo& info) {
  std::vector<const IWeightedSpawnTemplate*> spawns;
  const auto addFrom = [&](SpawnObjectProvider& provider) {
    for (const Ref<SpawnObjectTemplate>& t : provider.GetPotentialSpawns(_spawnCategoriesMask)) {
      spawns.push_back(t.Get());
    }
  };
  if (HasAny(_templateSource, TemplateSource::UseSpawnInfo)) {
    if (const Ref<SpawnObjectProvider> provider = info.GetObjectProvider()) addFrom(*provider);
  }
  if (HasAny(_templateSource, TemplateSource::UseOverrideSpawnObjProvider) &&
      _spawnObjectProvider) {
    _spawnObjectProvider->Init();
    addFrom(*_spawnObjectProvider);
  }
  if (HasAny(_templateSource, TemplateSource::UseDirectTemplateReferences)) {
    for (const WeightedSpawnObjTemplate& entry : _directTemplateReferences) {
      if (!entry._template) continue;
      entry._template->InitializeTemplate();
      // The entry is listed rather than its template, so the draw asks the entry for its weight.
      spawns.push_back(&entry);
    }
  }
  return spawns;
}

float BaseObjectSpawner::GetDelay() {
  switch (_useDelay) {
    case SpawnDelay::RandomPerSpawn:
      _randomDelay = ZoExtensions::GetRandomBetween(_delayRange);
      return _randomDelay;
    case SpawnDelay::RandomFixed:
      // Drawn once while negative, then kept for later copies and later passes.
      if (_randomDelay < 0) _randomDelay = ZoExtensions::GetRandomBetween(_delayRange);
      return _randomDelay;
    case SpawnDelay::Fixed:
      return _fixedDelay;
    case SpawnDelay::None:
      break;
  }
  // Not above zero, so the wait loop in DoSpawn is skipped without losing a frame.
  return -1;
}

// The info must not be null. It and the callback are cached because OnSpawned reads them from the
// members.
Routine BaseObjectSpawner::DoSpawn(Ref<IGeneratorInfo> info, int depth,
                                   OnEachSpawned onEachSpawned) {
  _cachedInfo = info;
  _cachedOnEachCallback = onEachSpawned;
  const int newDepth = depth + 1;
  Initialize();
  // Depth counts from 0 at the root. With a maximum of 3, depths 0, 1 and 2 become 1, 2 and 3 and
  // place objects, while depth 3 becomes 4 and stops here. Initialize has run by then, but the
  // lists are untouched.
  if (newDepth > info->GetMaxSpawnerDepth()) co_return;

  _spawnTotal = 0;
  for (int slot = 0; slot < GetMaxCapacity(); ++slot) {
    // Each slot is drawn on its own, so 10 slots at a chance of 0.5 give 5 copies on average, not
    // exactly 5.
    if (Random::Value() < _spawnChance) ++_spawnTotal;
  }
  _spawnCount = 0;
  _spawns.clear();
  _spawns.reserve(_spawnTotal);
  _childSpawners.clear();

  const std::vector<const IWeightedSpawnTemplate*> potential = GetPotentialSpawns(*info);
  if (potential.empty()) {
    Log::Error("No Templates Assigned to Spawner: {}", GetSceneObject()->GetName());
    co_return;
  }
  // Runs from just above 0 up to 1 at the deepest level: 1/3, 2/3 and 1 for a maximum of 3. The
  // check above has already ruled out a maximum of 0.
  const float depthRatio =
      static_cast<float>(newDepth) / static_cast<float>(info->GetMaxSpawnerDepth());
  for (int i = 0; i < _spawnTotal; ++i) {
    // Counts down in whole frames: a delay of 0.05 s at 0.02 s a frame waits three frames.
    for (float delay = GetDelay(); delay > 0; delay -= EditorTime::GetDeltaTime()) {
      co_yield Wait::NextFrame();
    }
    Ref<SpawnObjectTemplate> chosen;
    if (UseSingeSpawnTemplate() && _previousTemplate) {
      chosen = _previousTemplate;
    } else {
      // Weights are asked for anew for every copy, adjusted to the depth, so the same template can
      // be likelier at one level than at another.
      const int index = WeightedRandom::detail::PickIndex(
          potential, [depthRatio](const IWeightedSpawnTemplate* entry) {
            return entry->WeightModified(depthRatio);
          });
      chosen = potential[index]->GetTemplate();
    }
    if (!info->GetPool()) {
      const Ref<SpawnObjectProvider> provider = info->GetObjectProvider();
      Log::Error("info: {}", provider ? provider->GetSceneObject()->GetName() : "");
      continue;
    }
    OnSpawned(true, info->GetPool()->GetInstance(chosen));
  }
  while (_spawnCount < _spawnTotal) co_yield Wait::NextFrame();

  // The copies' own spawners, one level deeper, one after another.
  for (const Ref<BaseObjectSpawner>& child : std::vector(_childSpawners)) {
    // Earlier children took frames to run, so a later one may be gone by its turn.
    if (!child) continue;
    const RoutineHandle nested =
        GlobalCoroutineContainer::AddThread(child->DoSpawn(info, newDepth, onEachSpawned), child);
    for (int frame = 0; ZoExtensions::IsNonNullAndRunningOrPaused(nested); ++frame) {
      // A nested pass that lasts this many frames is stopped, and this pass ends with it, leaving
      // the remaining children unrun.
      if (frame >= kNestedFrameBudget) {
        nested.Stop();
        co_return;
      }
      co_yield Wait::NextFrame();
    }
  }
}

// Counts the attempt whether or not the copy found a place, because DoSpawn waits for the count to
// reach the total.
void BaseObjectSpawner::OnSpawned(bool isSuccess, Ref<SpawnObjectTemplate> copy) {
  if (isSuccess && copy && SpawnInObject(*copy)) {
    // Snapping needs the position that SpawnInObject just set, and comes before OnSpawn so that
    // the template is told once it is on the ground.
    SnapToGround(*copy);
    copy->OnSpawn(_cachedInfo);
    _spawns.push_back(copy);
    for (const Ref<BaseObjectSpawner>& nested :
         copy->GetSceneObject()->FindAllInChildren<BaseObjectSpawner>()) {
      _childSpawners.push_back(nested);
    }
  } else if (copy && _cachedInfo && _cachedInfo->GetPool()) {
    // A copy that found no place goes straight back, so that none is lost to the pool.
    _cachedInfo->GetPool()->Return(copy);
  }
  if (_cachedOnEachCallback && copy) _cachedOnEachCallback(*copy);
  ++_spawnCount;
}

void BaseObjectSpawner::SnapToGround(SpawnObjectTemplate& copy) const {
  bool snap = _snapToGround;
  bool align = _alignToSurfaceNormal;
  LayerMask ground = _groundLayerMask;
  LayerMask dontShow = _dontShowLayerMask;
  // An override on the copy replaces all four settings together. The snap direction and
  // _hideIfNoGround still come from the spawner.
  if (const Ref<SpawnObjectSnapOverride> snapOverride = copy.GetSnapOverride()) {
    snap = snapOverride->GetSnapToGround();
    align = snapOverride->GetAlignWithSurfaceNormal();
    ground = snapOverride->GetGroundLayerMask();
    dontShow = snapOverride->GetDontShowLayerMask();
  }
  if (!snap) return;
  const Ref<Transform> trans = copy.GetTransform();
  const Vec3 down = _snapDirectionSpace == SnapSpace::World ? Vec3::Down() : -trans->GetUp();
  // Starting 20 metres back finds ground that the copy was placed below. A copy at height 5
  // snapping straight down is tested from 25 to -175.
  const Ray ray{trans->GetPosition() - down * kSnapRayLift, down};
  // Both masks share one cast, so the nearest surface decides: a forbidden layer lying over the
  // ground hides the copy.
  const RayHit hit = Physics::Raycast(ray, kSnapRayLength, ground | dontShow);
  if (!hit) {
    // Without the flag the copy stays where it was placed.
    if (_hideIfNoGround) copy.GetSceneObject()->SetActive(false);
    return;
  }
  if (dontShow.Contains(hit.collider->GetSceneObject()->GetLayer())) {
    // Hidden but still listed in _spawns, so UnSpawn gives it back like the others.
    copy.GetSceneObject()->SetActive(false);
    return;
  }
  trans->SetPosition(hit.point);
  // Replaces the rotation given at placement instead of adding to it.
  if (align) trans->SetRotation(Quat::FromTo(Vec3::Up(), hit.normal));
}

Routine BaseObjectSpawner::UnSpawn(Ref<IGeneratorInfo> info) {
  // Walks a copy of the list, since the loop suspends and the list may change meanwhile.
  for (const Ref<BaseObjectSpawner>& child : std::vector(_childSpawners)) {
    if (child) co_yield GlobalCoroutineContainer::AddThread(child->UnSpawn(info), child);
  }
  // Emptied, not dropped: a pass still under way then finds lists to write to.
  _childSpawners.clear();
  for (const Ref<SpawnObjectTemplate>& copy : std::vector(_spawns)) {
    if (copy) info->GetPool()->Return(copy);
  }
  _spawns.clear();
}

void BaseObjectSpawner::DebugSpawn(Ref<IGeneratorInfo> /*info*/,
                                   OnObjectSpawned /*onObjectSpawned*/, int /*depth*/) {
  // The pass itself would be stepped by the editor, which the running game does not have.
  Initialize();
}

}  // namespace vp
