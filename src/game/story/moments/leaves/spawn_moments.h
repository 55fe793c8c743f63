#pragma once

#include "game/rooms/vp_spaces.h"
#include "game/story/moments/base_sequence_moment.h"
#include "game/story/moments/object_spawner.h"

namespace vp {

class TransformProvider;

/// Spawns one object. A subscriber hears of one: the last, if that still exists, or else the next.
class SpawnObjectSequenceMoment final : public BaseSequenceMoment, public IObjectSpawner {
 public:
  ListenerToken SubscribeToOnSpawned(const ListenerOwner& owner, Callback callback) override;
  void UnsubscribeToOnSpawned(ListenerToken subscription) override {
    _onSpawned.Remove(subscription);
  }

 private:
  VP_DESCRIBED(SpawnObjectSequenceMoment);

  Routine C_RunMoment() override;

  Ref<SceneObject> _prefab;
  VPSpaces _space = VPSpaces::World;
  Ref<TransformProvider> _transformProvider;  // without one, the moment's own pose

  Ref<SceneObject> _spawnedObj;
  Event<SceneObject&> _onSpawned;
};

/// Spawns objects one after another, at points that they may share. Subscribers hear of each.
class MultiSpawnSequenceMoment final : public BaseSequenceMoment, public IObjectSpawner {
 public:
  ListenerToken SubscribeToOnSpawned(const ListenerOwner& owner, Callback callback) override;
  void UnsubscribeToOnSpawned(ListenerToken subscription) override {
    _onSpawned.Remove(subscription);
  }

 private:
  VP_DESCRIBED(MultiSpawnSequenceMoment);

  Routine C_RunMoment() override;

  std::vector<Ref<SceneObject>> _templates;
  bool _randomTemplateOrder = true;
  bool _uniqueTemplateSpawns = false;  // each template at most once
  std::vector<Ref<Transform>> _spawnPoints;
  bool _randomPointsOrder = true;
  int _maxSpawns = 10;
  Vec2 _spawnDelayRange{0.0f, 1.0f};
  VPSpaces _space = VPSpaces::World;

  Event<SceneObject&> _onSpawned;
};

}  // namespace vp
