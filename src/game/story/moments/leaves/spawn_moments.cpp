/*
 * Creates objects for the story and reports them to subscribers through an event. Both spawners
 * pose an object before they raise the event, so a listener finds it in its place. The single
 * spawner also keeps its object to answer late subscribers, while the repeated one reports just
 * the spawns that follow a subscription.
 */
#include "game/story/moments/leaves/spawn_moments.h"

#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/core/math/random_helpers.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/story/moments/transform_provider.h"

namespace vp {
namespace {

/// An index into a list that is not empty: any, or the one after `last`.
int PickIndex(size_t count, bool isRandom, int last) {
  // In order, the index wraps round: with three entries, -1 leads to 0, 0 to 1 and 2 back to 0.
  return isRandom ? Random::Index(count) : last + 1 < static_cast<int>(count) ? last + 1 : 0;
}

}  // namespace

VP_DESCRIBE(SpawnObjectSequenceMoment, BaseSequenceMoment) {
  VP_FIELDS(_prefab, _space, _transformProvider);
}

Routine SpawnObjectSequenceMoment::C_RunMoment() {
  const Ref<Transform> place =
      _transformProvider ? _transformProvider->ProvideTransform() : GetTransform();
  _spawnedObj = VPSceneManager::Instantiate(*GetSceneObject(), _prefab, place->GetPosition(),
                                            place->GetRotation(), _space);
  // The object is stored before this, so someone who subscribes from within a handler is answered
  // at once.
  _onSpawned.Raise(*_spawnedObj);
  // Each listener is told of one object, so a later run must not reach those of this run.
  _onSpawned.Clear();
  co_return;
}

ListenerToken SpawnObjectSequenceMoment::SubscribeToOnSpawned(const ListenerOwner& owner,
                                                              Callback callback) {
  if (!_spawnedObj) return _onSpawned.Add(owner, std::move(callback));
  // Runs inside the subscribing call, so a subscriber must be ready for the object before it
  // subscribes.
  callback(*_spawnedObj);
  // Nothing was added to the event, so there is no subscription for the token to name.
  return {};
}

VP_DESCRIBE(MultiSpawnSequenceMoment, BaseSequenceMoment) {
  VP_FIELDS(_templates, _randomTemplateOrder, _uniqueTemplateSpawns, _spawnPoints,
            _randomPointsOrder, _maxSpawns, _spawnDelayRange, _space);
}

Routine MultiSpawnSequenceMoment::C_RunMoment() {
  // A copy, because unique spawning erases from it and the next run needs the full list again.
  std::vector<Ref<SceneObject>> templates = _templates;
  const std::vector<Ref<Transform>> points = _spawnPoints;
  if (templates.empty() || points.empty()) co_return;

  int templateIndex = -1;
  int pointIndex = -1;
  for (int spawnCount = 1;; ++spawnCount) {
    // In unique mode the used template is erased and the next one moves to the front, so -1 picks
    // it: after A of A, B and C is gone, B is at 0.
    templateIndex = PickIndex(templates.size(), _randomTemplateOrder,
                              _uniqueTemplateSpawns ? -1 : templateIndex);
    const Ref<SceneObject> spawned =
        VPSceneManager::Instantiate(*GetSceneObject(), templates[templateIndex], _space);
    if (_uniqueTemplateSpawns) templates.erase(templates.begin() + templateIndex);

    pointIndex = PickIndex(points.size(), _randomPointsOrder, pointIndex);
    const Ref<Transform> point = points[pointIndex];
    spawned->GetTransform()->SetPose(point->GetPosition(), point->GetRotation());
    _onSpawned.Raise(*spawned);

    // Tested after the spawn, so one object appears even when `_maxSpawns` is 0. No delay follows
    // the last.
    if (spawnCount >= _maxSpawns || templates.empty()) co_return;
    // A draw of 0 lets the next object appear in the same frame.
    const float delay = ZoExtensions::GetRandomBetween(_spawnDelayRange);
    if (delay > 0.0f) co_yield Delay(delay);
  }
}

ListenerToken MultiSpawnSequenceMoment::SubscribeToOnSpawned(const ListenerOwner& owner,
                                                             Callback callback) {
  return _onSpawned.Add(owner, std::move(callback));
}

}  // namespace vp
