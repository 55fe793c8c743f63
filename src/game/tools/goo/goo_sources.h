#pragma once

#include "engine/scene/transform.h"

namespace vp {

class TransformTargetRocket;

/// Throws a blob outward from each of its points in turn.
class GooSpawnHelper final : public Component {
 public:
  RoutineHandle SpawnGoo();
  /// A spawn that the manager refuses is lost.
  void SpawnAtPoint(const Transform& point);

 private:
  VP_DESCRIBED(GooSpawnHelper);

  Routine C_SpawnGoo();

  Ref<Transform> _centerPoint;
  std::vector<Ref<Transform>> _spawnPoints;
  Vec2 _spawnSpeedRange{2.0f, 3.0f};
  Vec2 _amountRange{1.0f, 1.0f};
  Vec2 _delayBetweenSpawnRange{0.1f, 0.2f};  // seconds
};

/// A trigger that turns consumables and the puppet's shots into blobs.
class GooConverter final : public Component {
 private:
  VP_DESCRIBED(GooConverter);

  void WhenTriggerEntered(Collider& other) override;

  Ref<SceneObject> enableDisableWatchGO;  // it works only while this is active
};

/// A floating gloop that sheds goo particles when something hits it fast.
class GloopController final : public Component {
 public:
  void SetTarget(Ref<Transform> target);

 private:
  VP_DESCRIBED(GloopController);

  void WhenCollisionEntered(const Collision& collision) override;

  Ref<TransformTargetRocket> _rocket;
  Ref<Transform> spawnGooTrans;
};

}  // namespace vp
