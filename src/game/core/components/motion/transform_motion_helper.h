#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "game/core/math/relative_to.h"

namespace vp {

/// Presents its object to the player: glides, spins and scales it. One motion runs at a time; the
/// spin and the scaling run beside it.
class TransformMotionHelper final : public Component {
 public:
  static constexpr float InFrontOfMechEyeDistance = 2.0f;
  static constexpr float AboveMechHeadDistance = 10.0f;
  static constexpr float BaseToMechAttentionSpeed = 10.0f;

  /// Without a duration, neither moves the object.
  RoutineHandle SetMoveToPositionOverDuration(Vec3 position, float duration);
  /// Follows the target's pose as it moves. The object's body is kinematic on the way, and stays so
  /// if the move is cut short.
  RoutineHandle SetMoveToTargetOverDuration(Ref<Transform> target, float duration);
  /// Trails a point ahead of the mech's eye until another motion starts.
  void HoldInMechAttention(float infrontOffset = InFrontOfMechEyeDistance, float speedMod = 1.0f);
  void ClearActiveRoutine();

  /// A spin that is running takes on the new values.
  void SetRotateInPlace(Vec3 axis = Vec3::Up(), RelativeTo space = RelativeTo::Self,
                        float speedMod = 1.0f);
  void ClearRotateInPlace();

  void LerpToScale(float duration, float scale, bool relative = false);

  static Ref<Transform> GetMechEye();
  static Vec3 GetOnMechPosition();
  void MoveAboveMech();

 private:
  VP_DESCRIBED(TransformMotionHelper);

  RoutineHandle StartMotion(Routine motion);
  Routine C_MoveToPosition(Vec3 goal, float duration);
  Routine C_MoveToTarget(Ref<Transform> target, float duration);
  Routine C_HoldInMechAttention(float infrontOffset, float speed);
  Routine C_Spin();
  Routine C_Scale(Vec3 goal, float duration);

  RoutineHandle _activeRoutine;
  RoutineHandle _rotateRoutine;
  float _baseRotationSpeed = 5.0f;  // degrees per second
  float _rotationSpeedMod = 1.0f;
  float _baseScaleSpeed = 3.0f;  // kept for content; nothing reads it
  Vec3 _rotationAxis = Vec3::Up();
  RelativeTo _rotationSpace = RelativeTo::Self;
  bool _allowRotate = true;
};

}  // namespace vp
