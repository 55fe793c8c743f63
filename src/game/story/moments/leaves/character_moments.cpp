/*
 * Gives story commands to Razoze, the mech seen from outside and the varidid, one coroutine per
 * step. A step hands its command to a component of the character, then either ends at once or
 * waits for the result. The walk and the leap wait by asking the locomotion once a frame, with a
 * time-out that puts the body on its mark by force. The hangar step waits for a callback to set a
 * flag, while the laser and the boat steps yield the routine they started. Providers are asked for
 * their transforms when a step runs, so marks may move until then.
 */
#include "game/story/moments/leaves/character_moments.h"

#include "engine/scene/prelude.h"
#include "game/characters/district/varidid.h"
#include "game/characters/razoze/razoze.h"
#include "game/characters/roro/roro_npc_hanger_controller.h"
#include "game/characters/roro/roro_npc_laser_controller.h"
#include "game/characters/roro/roro_npc_locomotion.h"
#include "game/story/moments/transform_provider.h"

namespace vp {

namespace {

// Both take the place that _successDistance has in the plain walk: the leap wants a closer arrival
// at take-off than at landing.
constexpr float kTakeOffDistance = 0.2f;  // metres
constexpr float kLandingDistance = 0.5f;  // metres

/// Puts the body on its mark, as a walk that never arrives ends.
void PlaceOnMark(RoroNpcLocomotion& roro, Vec3 mark) { roro.GetTransform()->SetPosition(mark); }

}  // namespace

VP_DESCRIBE(SetRazozeAttentionSequenceMoment, BaseSequenceMoment) { VP_FIELDS(_attentionTarget); }

Routine SetRazozeAttentionSequenceMoment::C_RunMoment() {
  // Passes a point and not the transform, so this call does not tell Razoze of later moves of the
  // target.
  Razoze::instance->LookAtPoint(_attentionTarget->ProvideTransform()->GetPosition());
  co_return;
}

VP_DESCRIBE(MoveRoroNpcSequenceMoment, BaseSequenceMoment) {
  VP_FIELDS(_roro, _moveSpeedMod, _successDistance, _moveGoal, timeoutDuration, _lookAtTarget);
}

Routine MoveRoroNpcSequenceMoment::C_RunMoment() {
  // Read once, so the walk and the forced placement below use the same point even if the
  // provider's transform moves meanwhile.
  const Vec3 goal = _moveGoal->ProvideTransform()->GetPosition();
  const Ref<Transform> look = _lookAtTarget ? _lookAtTarget->ProvideTransform() : nullptr;
  _roro->SetGoals(goal, _successDistance, _moveSpeedMod, look);
  for (float timer = 0.0f; !_roro->IsAtGoal(); co_yield Wait::NextFrame()) {
    timer += Time::Delta();
    // With a time-out of 1 s and frames of 0.5 s, the second pass (1.0) still waits and the third
    // (1.5) places the body.
    if (timer > timeoutDuration) {
      PlaceOnMark(*_roro, goal);
      _roro->DoReset();
      co_return;
    }
  }
}

VP_DESCRIBE(RoroNpcJumpSequenceMoment, BaseSequenceMoment) {
  VP_FIELDS(_jumpPoint, _moveSpeedMod, _endPoint, _jumpPowerMod, _jumpLateralSpeedMod,
            timeoutDuration, _roro);
}

Routine RoroNpcJumpSequenceMoment::C_RunMoment() {
  _roro->SetGoals(_jumpPoint->ProvideTransform()->GetPosition(), kTakeOffDistance, _moveSpeedMod,
                  nullptr);
  for (float timer = 0.0f; !_roro->IsAtGoal(); co_yield Wait::NextFrame()) {
    timer += Time::Delta();
    if (timer > timeoutDuration) {
      PlaceOnMark(*_roro, _jumpPoint->ProvideTransform()->GetPosition());
      // Ends the wait and not the step: a body that came too late is put on the take-off point and
      // still leaps.
      break;
    }
  }
  // The landing goal must replace the take-off goal before the jump flag is set, or IsAtGoal below
  // would still be measured against the take-off point.
  _roro->SetGoals(_endPoint->ProvideTransform()->GetPosition(), kLandingDistance, _moveSpeedMod,
                  nullptr);
  co_yield Wait::NextFrame();
  _roro->SetJumpFlag(_jumpPowerMod, _jumpLateralSpeedMod, nullptr);
  // The time-out starts anew, so with 15 s the whole step can take about 30 s. A leap that is over
  // before the goal is reached also ends the wait, and the body then stays where it came down.
  // IsJumping has to answer true straight after SetJumpFlag for the wait to hold.
  for (float timer = 0.0f; !_roro->IsAtGoal() && _roro->IsJumping(); co_yield Wait::NextFrame()) {
    timer += Time::Delta();
    if (timer > timeoutDuration) {
      PlaceOnMark(*_roro, _endPoint->ProvideTransform()->GetPosition());
      _roro->DoReset();
      co_return;
    }
  }
}

VP_DESCRIBE(RoroLaserTargetSequenceMoment, BaseSequenceMoment) {
  VP_FIELDS(_laserController, _laserTarget, _laserDuration, _laserZapDuration);
}

Routine RoroLaserTargetSequenceMoment::C_RunMoment() {
  const Ref<Transform> target = _laserTarget ? _laserTarget->ProvideTransform() : nullptr;
  // Covers an unset provider as well as one that provides nothing; the step then ends without
  // waiting for either duration.
  if (!target) co_return;
  co_yield _laserController->DoLaser(target, _laserDuration, _laserZapDuration);
}

VP_DESCRIBE(SendObjToHangerSequenceMoment, BaseSequenceMoment) {
  VP_FIELDS(_controller, _objectToSend);
}

Routine SendObjToHangerSequenceMoment::C_RunMoment() {
  _controller->AddObjectToHanger(_objectToSend);
  co_return;
}

VP_DESCRIBE(SetHangerOpenStateSequenceMoment, BaseSequenceMoment) {
  VP_FIELDS(_controller, _hangerOpenState);
}

Routine SetHangerOpenStateSequenceMoment::C_RunMoment() {
  // Cleared before the request: it is still true from an earlier run, and clearing it afterwards
  // could wipe out an answer given during the call.
  _finalState = false;
  // The callback tests this reference because the hangar may answer after the moment is gone.
  const Ref<SetHangerOpenStateSequenceMoment> self = this;
  _controller->SetOpenState(_hangerOpenState, [self](bool isOpen) {
    if (self) self->OnStateComplete(isOpen);
  });
  while (!_finalState) co_yield Wait::NextFrame();
}

VP_DESCRIBE(SendVarididToBoatSequenceMoment, BaseSequenceMoment) {
  VP_FIELDS(_varididBrain, _duration);
}

Routine SendVarididToBoatSequenceMoment::C_RunMoment() {
  co_yield _varididBrain->SendToBoat(_duration);
}

}  // namespace vp
