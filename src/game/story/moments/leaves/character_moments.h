#pragma once

#include "game/story/moments/base_sequence_moment.h"

// The moments that direct single characters: Razoze's gaze, the mech seen from outside, and the
// varidid.

namespace vp {

class RoroNpcHangerController;
class RoroNpcLaserController;
class RoroNpcLocomotion;
class TransformProvider;
class VarididBrain;

/// Turns Razoze toward the provided point.
class SetRazozeAttentionSequenceMoment final : public BaseSequenceMoment {
 private:
  VP_DESCRIBED(SetRazozeAttentionSequenceMoment);

  Routine C_RunMoment() override;

  Ref<TransformProvider> _attentionTarget;
};

/// Walks the mech seen from outside to a mark. One that has not arrived within the time-out is put
/// on the mark.
class MoveRoroNpcSequenceMoment final : public BaseSequenceMoment {
 private:
  VP_DESCRIBED(MoveRoroNpcSequenceMoment);

  Routine C_RunMoment() override;

  Ref<RoroNpcLocomotion> _roro;
  float _moveSpeedMod = 1.0f;
  float _successDistance = 0.5f;  ///< metres
  Ref<TransformProvider> _moveGoal;
  float timeoutDuration = 15.0f;         ///< seconds
  Ref<TransformProvider> _lookAtTarget;  ///< Optional.
};

/// Walks the mech seen from outside to a take-off point and leaps to a landing point.
class RoroNpcJumpSequenceMoment final : public BaseSequenceMoment {
 private:
  VP_DESCRIBED(RoroNpcJumpSequenceMoment);

  Routine C_RunMoment() override;

  Ref<TransformProvider> _jumpPoint;
  float _moveSpeedMod = 4.0f;
  Ref<TransformProvider> _endPoint;
  float _jumpPowerMod = 2.0f;
  float _jumpLateralSpeedMod = 2.0f;
  float timeoutDuration = 15.0f;  ///< seconds
  Ref<RoroNpcLocomotion> _roro;
};

/// Zaps a target with the laser of the mech seen from outside, and waits for the beam to end.
class RoroLaserTargetSequenceMoment final : public BaseSequenceMoment {
 private:
  VP_DESCRIBED(RoroLaserTargetSequenceMoment);

  Routine C_RunMoment() override;

  Ref<RoroNpcLaserController> _laserController;
  Ref<TransformProvider> _laserTarget;
  float _laserDuration = 0.0f;     ///< seconds, the reach included
  float _laserZapDuration = 0.0f;  ///< seconds of the reach
};

/// Puts an object into the hangar of the mech seen from outside.
class SendObjToHangerSequenceMoment final : public BaseSequenceMoment {
 private:
  VP_DESCRIBED(SendObjToHangerSequenceMoment);

  Routine C_RunMoment() override;

  Ref<RoroNpcHangerController> _controller;
  Ref<Transform> _objectToSend;
};

/// Opens or closes the hangar of the mech seen from outside, and waits until it has arrived.
class SetHangerOpenStateSequenceMoment final : public BaseSequenceMoment {
 private:
  VP_DESCRIBED(SetHangerOpenStateSequenceMoment);

  Routine C_RunMoment() override;
  void OnStateComplete(bool /*isOpen*/) { _finalState = true; }

  Ref<RoroNpcHangerController> _controller;
  bool _hangerOpenState = true;
  bool _finalState = false;
};

/// Glides the varidid into his boat, and waits until he sits.
class SendVarididToBoatSequenceMoment final : public BaseSequenceMoment {
 private:
  VP_DESCRIBED(SendVarididToBoatSequenceMoment);

  Routine C_RunMoment() override;

  Ref<VarididBrain> _varididBrain;
  float _duration = 2.0f;  ///< seconds
};

}  // namespace vp
