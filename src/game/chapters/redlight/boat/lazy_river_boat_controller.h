#pragma once

#include "engine/scene/component.h"

namespace vp {

class VPAudioEvent;
namespace Curvanta {
class BezierSpline;
class BezierWalkerWithSpeed;
}  // namespace Curvanta

/// The Varidid's boat on the lazy river: it sails straight onto the river's spline, then trails a
/// spline walker at a speed that the ride changes gradually.
class LazyRiverBoatController final : public Component {
 public:
  /// Where a ride stands, to come back to.
  struct Checkpoint {
    VP_DESCRIBED(Checkpoint);

    float WalkerT = 0.0f;  ///< The walker's progress, 0 to 1.
    float MovementSpeedMod = 1.0f;
  };

  static constexpr float k_joinDistance = 0.1f;
  static constexpr float k_nearestPointAccuracy = 100.0f;

  void JoinSpline();
  /// From the modifier reached so far to `toValue`, over that many seconds.
  void ChangeBoatSpeed(float toValue, float changeDuration);
  void PlayWaterAudio(float fadeInTime);
  void StopWaterAudio(float fadeOutTime);
  Checkpoint GetCheckpoint() const;
  void LoadCheckpoint(const Checkpoint& checkpoint);

  bool HasJoinedSpline() const { return _hasJoinedSpline; }
  float GetMovementSpeedModifier() const { return _movementSpeedModifier; }

 private:
  VP_DESCRIBED(LazyRiverBoatController);

  void WhenWoken() override;
  void WhenStarted() override;
  void EveryFrame() override;
  Routine C_JoinSpline();
  Routine C_ChangeSpeed(float toValue, float changeDuration);
  float Speed() const { return _movementSpeedModifier * _baseMovementSpeed; }

  Ref<Curvanta::BezierSpline> _riverSpline;
  Ref<Curvanta::BezierWalkerWithSpeed> _walker;
  Ref<VPAudioEvent> _waterAudio;
  float _baseMovementSpeed = 1.0f;
  float _startingModifier = 1.0f;
  float _movementSpeedModifier = 1.0f;
  float _posLerpCatchup = 5.0f;
  float _rotLerpCatchup = 5.0f;

  Ref<Transform> _boatRoot;
  bool _hasJoinedSpline = false;
  RoutineHandle _speedChangeRoutine;
};

/// A change of the boat's speed that a timeline or an event calls for.
class ChangeBoatSpeedAction final : public Component {
 public:
  void ChangeSpeed();

 private:
  VP_DESCRIBED(ChangeBoatSpeedAction);

  Ref<LazyRiverBoatController> _boat;
  float _speedModifier = 1.0f;
  float _changeDuration = 1.0f;
};

}  // namespace vp
