#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace vp {

class VPAudioEvent;

/// A light that runs past the cab again and again, against the direction of travel.
class ElevatorLightCycler final : public Component {
 public:
  void SetMoving(bool isMovingUp);
  void SetStopped();

 private:
  VP_DESCRIBED(ElevatorLightCycler);

  Routine C_Cycle(Ref<Transform> from, Ref<Transform> to);

  Ref<Transform> _lightRoot;
  Ref<Transform> _topGoal;
  Ref<Transform> _bottomGoal;
  float _cycleDuration = 0.0f;  // seconds for one pass
  RoutineHandle _activeRoutine;
};

/// The sounds and lights that make the hotel's cab seem to move.
class ElevatorFxController final : public Component {
 public:
  void PlayDoorsOpening();
  void PlayDoorsClosing();
  /// Each does nothing in the state that it asks for.
  void SetMoving(bool isGoingUp);
  void SetIdle();
  /// Goes idle with the sound of arriving. The handle has ended on return.
  RoutineHandle SettleRoutine();

 private:
  VP_DESCRIBED(ElevatorFxController);

  void WhenEnabled() override;
  void WhenDisabled() override;
  Routine C_Settle();

  Ref<VPAudioEvent> _idleAudio;
  Ref<VPAudioEvent> _movingAudio;
  Ref<VPAudioEvent> _settlingAudio;
  Ref<VPAudioEvent> _doorsOpening;
  Ref<VPAudioEvent> _doorsClosing;
  Ref<VPAudioEvent> _doorOpenDing;
  std::vector<Ref<ElevatorLightCycler>> _cyclers;
  float _fadeDuration = 1.0f;
  bool _isMoving = false;
};

/// Scenes may carry and call it, but it has no effect.
class ElevatorMovementFx final : public Component {
 public:
  void SetDirection(bool isGoingUp) { _isGoingUp = isGoingUp; }
  void SetIsInMotion(bool /*isInMotion*/) {}

 private:
  VP_DESCRIBED(ElevatorMovementFx);

  bool _isInMotion = false;
  bool _isGoingUp = false;
};

}  // namespace vp
