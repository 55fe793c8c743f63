#pragma once

#include "engine/physics/joints.h"
#include "game/core/math/vp_transform.h"

// The targets of a shooting range.

namespace vp {

class DeprecatedAudioEvent;
class RigidBody;
class VPAudioEvent;
class VPObject;

/// Bursts into shards when it is hit hard, and sinks back.
class ShatterTarget final : public Component {
 public:
  /// It rebuilds itself some time after each burst. Without this it starts sunk.
  bool resetting = false;

  /// The shards also fly away from the player.
  void Shatter(float magnitude, Vec3 direction);
  void Retract() { targetPos = retractPos; }
  /// Whole again at once, wherever it stands.
  void FullReset();
  /// Shrinks the shards away, rebuilds it and lets it rise.
  Routine Reset();
  bool IsShattered() const { return shattered; }

 private:
  VP_DESCRIBED(ShatterTarget);

  void WhenStarted() override;
  void EveryFrame() override;
  void WhenCollisionEntered(const Collision& collision) override;

  Ref<SceneObject> targetIntact;
  Ref<SceneObject> shardsParent;
  std::vector<Ref<RigidBody>> targetShards;
  float resetTime = 10.0f;
  float retractAmnt = 0.5f;   // metres
  float retractSpeed = 0.0f;  // m/s
  float shatterVelocityMin = 10.0f;
  float shrinkAnimationTime = 0.7f;
  Ref<VPAudioEvent> fx;

  bool shattered = false;
  std::vector<VPTransform> shardPoses;
  Vec3 extendPos;
  Vec3 retractPos;
  Vec3 targetPos;
  Ref<VPObject> ob;
  float t = 0.0f;  // seconds toward the reset
};

/// Stands on a sprung hinge, and falls over when it is hit hard. It starts down.
class FallTarget final : public Component {
 public:
  bool resetting = false;  ///< It springs up again some time after each fall.

  void SpringUp();
  void SpringDown();
  bool IsFallen() const { return fallen; }

 private:
  VP_DESCRIBED(FallTarget);

  void WhenStarted() override;
  void EveryFrame() override;
  void WhenCollisionEntered(const Collision& collision) override;

  float resetTime = 10.0f;
  float springUp = 0.0f;
  float springDown = 0.0f;
  float damperUp = 0.0f;
  float damperDown = 0.0f;
  float targetUp = 0.0f;  // degrees
  float targetDown = 0.0f;
  float fallVelocityMin = 3.0f;
  Ref<DeprecatedAudioEvent> springUpSound;

  Ref<HingeJoint> joint;
  bool fallen = false;
  float t = 0.0f;  // seconds toward the reset
};

/// Keeps its targets up while the player's camera is in it.
class TargetTrigger final : public Component {
  VP_DESCRIBED(TargetTrigger);

  void WhenTriggerEntered(Collider& other) override;
  void WhenTriggerExited(Collider& other) override;
  Routine Enter();

  std::vector<Ref<ShatterTarget>> shatterTargets;
  std::vector<Ref<FallTarget>> fallTargets;
};

}  // namespace vp
