#pragma once

#include <array>
#include <vector>

#include "engine/math/quat.h"
#include "engine/scene/component.h"

namespace vp {

class HingeJoint;
class RigidBody;
class TrailRenderer;
class VPAudioEvent;

/// Drives the motors of a sculpture's two arm hinges: a slow idle turn, a fast spin with sound and
/// trails, and a stop for all arms or for one that was shot off.
class HingeSpinAttack final : public Component {
 public:
  void SleepingIdle();
  void StartRotation();
  void StopRotation();
  /// The arm is gone: its joint is left alone from now on.
  void StopRotationIndex(int index);

 private:
  VP_DESCRIBED(HingeSpinAttack);

  static constexpr float kIdleSpeed = 50.0f;
  static constexpr float kIdleForce = 10.0f;
  static constexpr float kAttackSpeed = 500.0f;
  static constexpr float kAttackForce = 300.0f;

  /// Each joint of an arm still there, with its index.
  template <class F>
  void ForEachArm(F&& visit);
  void SetMotor(HingeJoint& joint, float speed, float force);

  std::array<bool, 2> armWasDropped{};
  std::vector<Ref<HingeJoint>> hingeJointsAttack;  // at most two, index i is arm i
  std::vector<Ref<TrailRenderer>> trailSpeed;
  std::vector<Ref<VPAudioEvent>> spinAudio;
  bool useSpin = false;
};

/// Turns a part to random orientations for ever, or spins it fast for a while and then settles
/// back into turning at random.
class RandomRotation final : public Component {
 public:
  void StartRotation();
  void StopRotation();
  void SpinFastNow(float time);

  Routine SpinFast(Vec3 spin, float time);
  Routine RotateRandomNow(Vec3 turn, float time);
  Routine SlowDownNow(Quat rotationGoal, float time);

 protected:
  void WhenStarted() override;
  void WhenDisabled() override;

 private:
  VP_DESCRIBED(RandomRotation);

  static constexpr float kFirstSpinTime = 9.0f;  // seconds of a spin on the first frame
  static constexpr float kSpinStep = 270.0f;     // the part of a spin that each frame turns

  /// Stops the routine that runs and starts the next.
  void Run(Routine next);

  Vec2 directionRange;     // bounds of the direction multiplier, the upper one left out
  Vec3 rotation;           // the Euler weights of a turn
  Vec2 timeToRotateRange;  // seconds a random turn takes
  RoutineHandle safeRotation;
  bool spinFast = false;
  float speedSpin = 10.0f;
};

/// Keeps a part turning about its own up axis while `_isRotate` is on.
class RotateSculptureAttack final : public Component {
 protected:
  void WhenStarted() override;

 private:
  VP_DESCRIBED(RotateSculptureAttack);

  void EveryFrame() override;

  bool _isRotate = false;
  float speed = 0.0f;  // degrees per second
  Ref<RigidBody> rb;
};

}  // namespace vp
