#pragma once

#include "engine/scene/layers.h"
#include "engine/scene/transform.h"

namespace vp {

class Animator;

/// Stands on the IK goal of an animated foot, and keeps it on the walkable ground.
class FootIKHeightTracker final : public Component {
 public:
  /// `velocity` is in the body's space. `clearFoot` frees the foot that was lifted last.
  void UpdateFoot(Vec3 velocity, bool clearFoot);
  void ResetFoot();
  /// Of the ground under the goal, against the controlling root: -1..0.
  float GetGoalHeightFromRoot() const { return _goalHeightFromRoot; }
  /// The frame in which the foot last left the ground.
  int GetLastGroundedFrame() const { return _lastGroundedFrame; }

 private:
  VP_DESCRIBED(FootIKHeightTracker);

  void WhenStarted() override;
  Vec3 Anticipate(Vec3 velocity);
  void PutGoalOnGround(float footHeight);

  Ref<FootIKHeightTracker> _partnerFoot;
  Ref<Transform> _foot;
  Ref<Transform> _animationRoot;
  Ref<Transform> _controllerRoot;
  float _smoothingSpeed = 1.0f;  // 1/s
  // A planted foot is shifted toward where the body is going.
  bool _useAnticipation = true;
  float _anticipationAmount = 1.0f;
  float _aniticipationMax = 0.3f;
  float _minimumGroundedDistance = 0.1f;  // any higher above the animation root, it is lifted
  float _anticipationSpeed = 3.0f;        // m/s
  Vec3 _anticipationWeight = Vec3::Right();
  float _anticipationCutoff = 0.0f;  // up to this speed, the shift stays as it was
  std::vector<std::string> _walkableLayerNames{"MechWalkable"};
  float _castDistance = 2.0f;

  Vec3 _lastGroundedPosition;
  Vec3 _goalAnticipation;
  Vec3 _currentAnticipation;
  LayerMask _layerMask;
  Vec3 _goalPoint;
  float _goalHeightFromRoot = 0.0f;
  int _lastGroundedFrame = 0;
  bool _firstGroundedFlag = false;  // it was lifted in the last update
};

/// The animated body of a mech that a `BaseMechMotionController` moves. Its driver updates it after
/// every frame.
class MechAnimationController final : public Component {
 public:
  struct MechAnimationArgs {
    Vec3 Velocity;
    Vec3 LookDirection;  ///< The world's forward stands for none.
    bool IsJumping = false;
  };

  void UpdateAnimation(const MechAnimationArgs& args);
  void UpdateAnimation(Vec3 velocity, Vec3 lookDirection, bool isJumping) {
    UpdateAnimation({velocity, lookDirection, isJumping});
  }
  void OnReset();

 private:
  VP_DESCRIBED(MechAnimationController);

  Ref<Transform> _controllerRoot;
  Ref<Animator> _animator;
  Ref<FootIKHeightTracker> _leftFoot;
  Ref<FootIKHeightTracker> _rightFoot;
  float _lookSpeed = 10.0f;         // 1/s
  float _heightOffsetSpeed = 3.0f;  // m/s

  // It sinks until the lower foot reaches its ground.
  float _currentHeightOffset = 0.0f;
  float _goalHeightOffset = 0.0f;
  bool _hasStartedJump = false;
};

}  // namespace vp
