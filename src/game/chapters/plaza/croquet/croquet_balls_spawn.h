#pragma once

#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class ParticleSystem;
class RigidBody;
class VuraraAgentTopiary;

/// A test rig: bursts the topiary's Vazer or Vurara into a pool of physics balls, and back.
class CroquetBallsSpawn final : public Component {
 public:
  Ref<VuraraAgentTopiary> vazerT;
  Ref<VuraraAgentTopiary> vuraraT;
  Ref<SceneObject> vazerBody;
  Ref<SceneObject> vuraraBody;
  Ref<SceneObject> vazerPool;
  Ref<SceneObject> vuraraPool;
  Ref<ParticleSystem> puff;
  float _forceInst = 300.0f;
  /// metres: the burst's spread, read from the visualizer beside it
  float radiousFromVisual = 0.0f;
  Ref<Transform> ogVazerPos;
  Ref<Transform> ogVuraraPos;
  int amountOfCroquet = 0;  // not read

  void SpawnNow(bool isVazer, Vec3 at);
  void GoBackToNormal(bool isVazer, Vec3 at);
  /// Hides both pools.
  void ResetBalls();

 private:
  VP_DESCRIBED(CroquetBallsSpawn);

  void WhenStarted() override;
  void EveryFrame() override;

  std::vector<Ref<RigidBody>> vazerBalls;
  std::vector<Ref<RigidBody>> vuraraBalls;
};

}  // namespace vp
