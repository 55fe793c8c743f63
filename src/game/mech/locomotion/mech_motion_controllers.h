#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class CharacterController;

/// Moves a mech-shaped body other than the player's own: a character, or the flat-screen mech.
class BaseMechMotionController : public Component {
 public:
  virtual Vec3 GetVelocity() const = 0;
  virtual bool IsJumping() const = 0;
  virtual void OnReset() = 0;
  /// Once a frame. `input` is a world direction, of length 1 for full speed.
  virtual void UpdateMotion(Vec3 input, Vec3 lookDirection, bool isJumping, float speedMod = 1.0f,
                            float jumpPowerMod = 1.0f, float lateralJumpSpeedMod = 1.0f) = 0;
  /// -1..1, positive to the right.
  virtual void TurnMech(float turnDirection) = 0;

 private:
  VP_DESCRIBED(BaseMechMotionController);
};

/// Walks a character controller, and leaps: a wind-up, a steady rise that lasts longer while the
/// jump is held, a fall and a pause.
class MechCCMotionController final : public BaseMechMotionController {
 public:
  Vec3 GetVelocity() const override;
  /// False again during the pause after a landing, although input is still ignored then.
  bool IsJumping() const override { return _isJumping; }
  void OnReset() override;
  void UpdateMotion(Vec3 input, Vec3 lookDirection, bool isJumping, float speedMod = 1.0f,
                    float jumpPowerMod = 1.0f, float lateralJumpSpeedMod = 1.0f) override;
  void TurnMech(float turnDirection) override;

 private:
  VP_DESCRIBED(MechCCMotionController);

  void SingleDirectionFixedLeap(float jumpPowerMod, float lateralJumpSpeedMod);
  Routine C_Leap(float jumpPowerMod, float lateralJumpSpeedMod);
  Vec3 Steer(Vec3 lateral) const;

  Ref<CharacterController> _controller;
  float _baseMovementSpeed = 0.0f;  // m/s
  float _baseTurnSpeed = 0.0f;      // degrees a second
  float _jumpLaunchDelay = 0.0f;
  float _jumpLandDelay = 0.0f;
  float _jumpMinLength = 0.0f;  // seconds of rise
  float _jumpMaxLength = 0.0f;
  float _jumpPower = 0.0f;          // m/s
  float _lateralJumpSpeed = 10.0f;  // a factor on the speed at which the leap was asked for
  bool _airControlEnabled = false;
  float _airControlMovmenetModifier = 0.5f;
  float _maximumAirControlDirectionChangeMagnitude = 2.0f;  // slowing leaves it this much speed
  float _gravity = 9.8f;  // a speed while walking, and an acceleration in a leap

  Vec3 _jumpDirection;
  bool _isJumping = false;
  bool _internalJumpRoutine = false;
  Vec3 _airControlValue;
  RoutineHandle _jumpCorotuine;
  bool _jumpInputValue = false;
};

/// A marker that scenes may carry; it does nothing.
class MechPhysicsMotionController final : public Component {
  VP_DESCRIBED(MechPhysicsMotionController);
};

}  // namespace vp
