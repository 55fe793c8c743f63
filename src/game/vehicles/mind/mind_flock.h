#pragma once

#include <array>
#include <vector>

#include "engine/math/quat.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"
#include "engine/scene/routine.h"
#include "game/core/math/vp_transform.h"

namespace vp {

class Collider;
class LineRenderer;
class Material;
class MeshRenderer;
class Mind_Boid;
class MindHandTool;
class ParticleSystem;
class RigidBody;
class TrailRenderer;
class VPObject;

/// Spawns the mind's flock on the vertices of a trellis and wakes one creature a second.
class Mind_BoidController final : public Component {
 public:
  static inline Ref<Mind_BoidController> instance;

  // What a captured creature takes on.
  float velocity = 6.0f;
  float velocityVariation = 0.5f;
  float attraction = 2.0f;
  float rotationCoeff = 4.0f;
  float neighborDist = 2.0f;
  float repulsionDist = 2.0f;
  Ref<Transform> target;
  LayerMask searchLayer;
  std::vector<VPTransform> avoidedPoses;  // the player's right and left hands
  std::vector<Ref<Mind_Boid>> boids;

  Ref<Mind_Boid> Spawn(Vec3 position);
  void ReleaseBoid();

 private:
  VP_DESCRIBED(Mind_BoidController);

  void WhenWoken() override;
  void WhenDestroyed() override;
  void EveryFrame() override;
  void RefreshAvoidedPoses();

  Ref<Mind_Boid> boidTemplate;
  float boidReleaseTimer = 1.0f;
  float boidReleaseTime = 1.0f;  // seconds between creatures waking
  Ref<MeshRenderer> trellice;
};

/// A creature of the flock. It wakes slowly, flies to the target and shies from the hands.
class Mind_Boid final : public Component {
 public:
  static constexpr const char* kCapturedName = "boid";

  bool grabbed = false;
  bool awake = false;
  float wakeTimer = 0.0f;  // 0..1
  float waitTimer = 0.0f;
  float velocity = 0.0f;
  float repulsionDist = 2.0f;
  float attraction = 2.0f;
  float boidRadius = 2.0f;
  float rotationCo = 4.0f;
  float fizzleTimer = 0.0f;
  Ref<TrailRenderer> t;

  void Flock();
  Vec3 GetSeparationVector(const Transform& other) const;
  Vec3 GetRepulsionVector(Vec3 point) const;
  Vec3 GetSize() const;
  void Capture();
  void Hide();

 private:
  VP_DESCRIBED(Mind_Boid);

  void WhenStarted() override;
  void EveryFrame() override;
  Routine C_Shrink();

  Ref<Mind_BoidController> controller;
  float miniatureScale = 0.1f;
  Vec3 currentPosition;
  Ref<MeshRenderer> m;
  Ref<Material> matInst;
  Vec3 normalizedScale = Vec3::One();
  Vec3 startPos;
  float noiseOffset = 0.0f;
  Ref<RigidBody> r;
  std::array<Ref<Collider>, 64> neighbours;  // kept, to spare allocations
};

/// The grabbable melder: creatures it touches are captured and shrink onto it, and once it holds
/// the whole flock it plays its finale and shows its goal.
class Mind_Melder final : public Component {
 public:
  void DrawLines();
  Routine Finish();
  bool IsFinished() const { return finished; }
  const std::vector<Ref<Mind_Boid>>& GetBoids() const { return boids; }

 private:
  VP_DESCRIBED(Mind_Melder);

  void WhenStarted() override;
  void EveryFrame() override;
  void WhenTriggerEntered(Collider& other) override;

  Ref<Mind_BoidController> boidController;
  Ref<LineRenderer> l;
  std::vector<Ref<Mind_Boid>> boids;
  Ref<VPObject> obj;
  Ref<MeshRenderer> goal;
  Ref<MeshRenderer> bubble;
  Ref<Material> goalMatInst;
  Ref<Material> bubbleMatInst;
  bool finished = false;
  bool end = false;
  Ref<ParticleSystem> fx;
  std::vector<Vec3> linePoints;  // kept, to spare allocations
};

}  // namespace vp
