/*
 * Lends note objects to the game and takes them back, picking a pool by note type. One of two
 * set-ups must run first: one adopts objects already placed in the scene, the other clones the
 * settings' prototypes. Both append pairs of type and pool to one list, which renting and
 * returning then search through FindPool. A request that finds no pool logs an error and yields
 * null, false or no action.
 */
#include "game/rhythm/base/qm_note_pool_manager.h"

#include "engine/base/log.h"
#include "engine/scene/prelude.h"
#include "game/rhythm/base/qm_note_pool.h"
#include "game/rhythm/base/qm_rhythm_game_settings.h"
#include "game/rhythm/game/vp_song_data.h"

namespace vp {

VP_DESCRIBE(QMNotePoolManager, Component) {
  VP_FIELDS(_touchNotePool, _touchNotePrototype, _tunnelNotePool, _tunnelNotePrototype,
            _wallNotePool, _wallNotePrototype, _splineNotePool, _splineNotePrototype,
            _splineNotePointPool, _splineNotePointPrototype);
}

namespace {

constexpr int kClonedPoolSize = 32;
constexpr int kClonedSplinePoolSize = 4;

}  // namespace

void QMNotePoolManager::ValidateSettings(QMRhythmGameSettings& settings) const {
  // A failure is logged and set-up goes on. When cloning, pools are then made just for the
  // prototypes accepted before the failing one.
  if (!settings.ValidateAndBuildCache()) {
    Log::Error("Rhythm game settings {} failed to pass validation", settings.GetName());
  }
}

void QMNotePoolManager::SetupPoolsFromSerialization(Ref<QMRhythmGameSettings> settings) {
  ValidateSettings(*settings);
  isSetUp = true;
  // Each row holds a reference to a member vector, so the objects found in the scene land in the
  // manager itself. Row order becomes the search order of FindPool.
  const Kind kinds[] = {
      {_alreadyInstantiatedTouchNoteObjects, _touchNotePool, _touchNotePrototype},
      {_alreadyInstantiatedWallNoteObjects, _wallNotePool, _wallNotePrototype},
      {_alreadyInstantiatedTunnelNoteObjects, _tunnelNotePool, _tunnelNotePrototype},
      {_alreadyInstantiatedSplineNotePointObjects, _splineNotePointPool, _splineNotePointPrototype},
      {_alreadyInstantiatedSplineNoteObjects, _splineNotePool, _splineNotePrototype},
  };
  for (const Kind& kind : kinds) SetUpKindFromScene(kind);
}

void QMNotePoolManager::SetUpKindFromScene(const Kind& kind) {
  kind.alreadyInstantiated = kind.pool->FindAllInChildren<QMNoteObject>(Search::IncludeInactive);
  kind.pool->InitializePoolFromExistingList(kind.alreadyInstantiated, kind.prototype,
                                            GetTransform());
  kind.pool->ShouldHideObjectOnReturn = true;
  // The prototype alone decides the type under which the pool is found; the objects under the pool
  // are not checked against it here.
  _poolDictionary.emplace_back(kind.prototype->GetNoteDataType(), kind.pool);
}

void QMNotePoolManager::SetupPoolsFromInstantiation(Ref<QMRhythmGameSettings> settings) {
  ValidateSettings(*settings);
  isSetUp = true;
  for (const auto& [type, prototype] : settings->NotePrototypeDictionary()) {
    int size = kClonedPoolSize;
    // Types are compared by the address of their class description, so a type derived from
    // SplineNoteData would get the larger size.
    if (type == &ClassOf<SplineNoteData>()) {
      size = kClonedSplinePoolSize;
      Log::Error("Spline note detected. pool size is 4");
    }
    const Ref<QMNotePool> pool = GetSceneObject()->AddComponent<QMNotePool>();
    pool->InitializePool(size, prototype, GetTransform());
    pool->ShouldHideObjectOnReturn = false;
    _poolDictionary.emplace_back(type, pool);
  }
}

Ref<QMNotePool> QMNotePoolManager::FindPool(NoteDataType type) const {
  for (const auto& [poolType, pool] : _poolDictionary) {
    if (poolType == type) return pool;
  }
  return nullptr;
}

bool QMNotePoolManager::CanRent(const QMNoteData& noteData) const {
  // isSetUp is not consulted: before a set-up the list is empty, so the answer is false with the
  // no-pool error.
  const Ref<QMNotePool> pool = FindPool(NoteDataTypeOf(noteData));
  if (!pool) {
    Log::Error("No pool found for that type of note.");
    return false;
  }
  return pool->CanRent();
}

Ref<QMNoteObject> QMNotePoolManager::Rent(const QMNoteData* noteData) {
  if (!isSetUp) {
    Log::Error("pool is not ready yet");
    return nullptr;
  }
  if (!noteData) {
    Log::Error("noteData is null");
    return nullptr;
  }
  return Rent(NoteDataTypeOf(*noteData));
}

Ref<QMNoteObject> QMNotePoolManager::Rent(NoteDataType noteDataType) {
  if (!isSetUp) {
    Log::Error("pool is not ready yet");
    return nullptr;
  }
  const Ref<QMNotePool> pool = FindPool(noteDataType);
  if (!pool) {
    Log::Error("No pool found for that type of note.");
    return nullptr;
  }
  return pool->Rent();
}

void QMNotePoolManager::Return(Ref<QMNoteObject> noteObject) {
  if (!noteObject) {
    Log::Error("Trying to return null note object");
    return;
  }
  // The object's own type chooses the pool, so the caller need not remember where it was rented.
  const Ref<QMNotePool> pool = FindPool(noteObject->GetNoteDataType());
  if (!pool) {
    Log::Error("No pool found for that type of note.");
    return;
  }
  pool->Return(noteObject);
}

}  // namespace vp
