#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"

namespace vp {

class BoidBehaviour;
class VPObject;

/// A flock of critters that tours a loop of points, or pesters the player for a while, and spreads
/// out while one of them is caught. Every member looks at every other each frame.
class BoidController final : public Component {
 public:
  float velocity = 6.0f;           ///< m/s
  float velocityVariation = 0.5f;  ///< As a share of `velocity`.
  float rotationCoeff = 4.0f;      ///< How fast a member turns, per second.
  float neighborDist = 2.0f;       ///< Metres within which members push each other away.
  float playerDist = 2.0f;         ///< The same for the player.
  bool swarmPlayer = false;        ///< Clears itself after `annoyPlayerTime`.

  /// What the flock's centre heads for. Empty without targets: the centre then stays put.
  Ref<Transform> GetTarget() const;
  Vec3 GetFlockTarget() const { return flockTarget; }
  const std::vector<Ref<BoidBehaviour>>& GetBoids() const { return boids; }

  /// Somewhere within the spawn radius.
  Ref<SceneObject> Spawn();
  Ref<SceneObject> Spawn(Vec3 position);

 private:
  VP_DESCRIBED(BoidController);

  void WhenStarted() override;
  void EveryFrame() override;

  void HoverOverPlayer();
  void TourTargets();

  Ref<SceneObject> boidTemplate;  // with a BoidBehaviour and a VPObject
  int spawnCount = 10;
  float spawnRadius = 4.0f;
  float flockCenterMoveSpeed = 2.0f;  // m/s
  float annoyPlayerTime = 10.0f;
  float annoyPlayerTimer = 10.0f;
  std::vector<Ref<Transform>> targets;
  float closeEnough = 0.1f;
  LayerMask searchLayer;  // kept for content; nothing reads it

  float initNeighbourDist = 0.0f;
  Vec3 flockTarget;
  size_t curTarget = 0;
  std::vector<Ref<BoidBehaviour>> boids;
};

/// One member of a flock.
class BoidBehaviour final : public Component {
 public:
  Ref<BoidController> controller;

  /// One frame of flight, unless it is held.
  void Step();
  bool IsGrabbed() const { return grabbed; }

  /// Both fall from a length of 1 up close to 0 at the controller's radius. Two at the very same
  /// point do not push each other.
  Vec3 GetSeparationVector(const Transform& other) const;
  Vec3 GetRepulsionVector(Vec3 position) const;

 private:
  VP_DESCRIBED(BoidBehaviour);

  void WhenStarted() override;

  Vec3 GetPushFrom(Vec3 point, float radius) const;
  Vec3 GetSteering() const;

  float noiseOffset = 0.0f;
  bool grabbed = false;
  Ref<VPObject> obj;
};

}  // namespace vp
