#pragma once

#include "engine/scene/component.h"

// Small components that copy or chase another pose. Speeds without a unit are the share of the
// remaining way that is covered in a second.

namespace vp {

class CharacterController;
class VPObject;

/// Stays at the camera's pose.
class HeadFollower final : public Component {
  VP_DESCRIBED(HeadFollower);
  void AfterFrame() override;
};

/// Keeps level with the player along the world's x axis.
class TrackPlayerPos final : public Component {
  VP_DESCRIBED(TrackPlayerPos);
  void EveryFrame() override;
};

class RotationFollower final : public Component {
  VP_DESCRIBED(RotationFollower);
  void AfterFrame() override;

  Ref<Transform> _toFollow;
  float _followSpeed = 10.0f;
};

/// Chases its target along the chosen axes, and faces it.
class TargetFollow final : public Component {
  VP_DESCRIBED(TargetFollow);
  void EveryFrame() override;

  float speed = 5.0f;  // m/s
  Ref<SceneObject> target;
  bool x = true;
  bool y = true;
  bool z = true;
};

/// Draws an object back to a point in the air whenever nobody holds it. It belongs on that object.
class LerpHover final : public Component {
  VP_DESCRIBED(LerpHover);
  void WhenStarted() override;
  void EveryFrame() override;

  Ref<VPObject> HoverObject;
  Ref<Transform> HoverLocation;
  float lerpSpeed = 10.0f;
  bool lookAtPlayer = false;
};

/// Keeps a pair of eyelids just ahead of the data body's head.
class OpeningEyeHelper final : public Component {
  VP_DESCRIBED(OpeningEyeHelper);
  void WhenEnabled() override { MoveEyes(1.0f); }
  void AfterFrame() override;
  void MoveEyes(float share);

  Ref<Transform> eyeParent;
  float lerpSpeed = 20.0f;
};

/// Walks a character controller after a target, each time it is told to.
class TransformFollowerController final : public Component {
 public:
  void MoveTowardTarget();
  /// It once fell further behind than its limit.
  bool IsInCatchUp() const { return _isInCatchUp; }

 private:
  VP_DESCRIBED(TransformFollowerController);

  Ref<Transform> _target;
  Ref<CharacterController> _controller;
  float _maxMovementSpeed = 5.0f;  // m/s
  float _maxDistance = 5.0f;
  bool _isInCatchUp = false;
};

}  // namespace vp
