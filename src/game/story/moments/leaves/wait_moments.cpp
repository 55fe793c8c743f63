/*
 * Holds the story until a condition is met, in most cases by testing it once a frame. The
 * condition is a flag set by a trigger callback, the state of a mech trigger, a measured distance,
 * or a separate routine that follows the player's gaze and whose handle is yielded. Where there is
 * a side moment, it is started before the wait and stopped on the normal way out.
 */
#include "game/story/moments/leaves/wait_moments.h"

#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/core/components/contacts/on_trigger_enter_exit_helper.h"
#include "game/mech/data_body/data_body_locomotion.h"
#include "game/mech/player/vp_player.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/story/moments/transform_provider.h"
#include "game/story/moments/wait_for_players_attention_object.h"

namespace vp {

VP_DESCRIBE(WaitForPlayerInTriggerSequenceMoment, BaseSequenceMoment) {
  VP_FIELDS(_triggerCollider, _whileWaitingMoment);
}

Routine WaitForPlayerInTriggerSequenceMoment::C_RunMoment() {
  // Started without being yielded on, so it runs beside the wait and not before it.
  if (_whileWaitingMoment) _whileWaitingMoment->RunMoment();
  // No exit handler is given, so leaving the trigger again does not take the arrival back.
  OnTriggerEnterExitHelper::Get(*this, &WaitForPlayerInTriggerSequenceMoment::WhenTriggerEntered,
                                nullptr, *_triggerCollider);
  while (!_playerInTrigger) co_yield Wait::NextFrame();
  if (_whileWaitingMoment) _whileWaitingMoment->StopMoment();
}

// Other things may enter the trigger too, so just the colliders of the player's data body count.
// Without a player the entry is ignored.
void WaitForPlayerInTriggerSequenceMoment::WhenTriggerEntered(Collider& other) {
  const Ref<VPPlayer> player = VPPlayerGlobals::I ? VPPlayerGlobals::I->player : nullptr;
  if (player && player->dataLocomotion->IsBodyCollider(other)) _playerInTrigger = true;
}

VP_DESCRIBE(WaitForMechInTriggerSequenceMoment, BaseSequenceMoment) { VP_FIELDS(_trigger); }

// Asks for the present state and not for an entry, so a mech that is already inside ends the
// moment without a frame's delay.
Routine WaitForMechInTriggerSequenceMoment::C_RunMoment() {
  while (!_trigger->IsMechInside()) co_yield Wait::NextFrame();
  Log::Info("Entered Trigger");
}

VP_DESCRIBE(WaitUntilCloseSequenceMoment, BaseSequenceMoment) {
  VP_FIELDS(_objA, _objB, _minimumDistance, _whileWaitingMoment);
}

Routine WaitUntilCloseSequenceMoment::C_RunMoment() {
  if (_whileWaitingMoment) _whileWaitingMoment->RunMoment();
  // Both are resolved once: the wait follows these two as they move, but not a provider that would
  // later name another.
  const Ref<Transform> a = _objA->ProvideTransform();
  const Ref<Transform> b = _objB->ProvideTransform();
  float distance = 0.0f;
  // The yield stands between measuring and testing, so at least one frame passes even if the two
  // start close together. With a minimum of 2, a distance of exactly 2 is close enough.
  do {
    distance = Distance(a->GetPosition(), b->GetPosition());
    co_yield Wait::NextFrame();
  } while (distance > _minimumDistance);
  if (_whileWaitingMoment) _whileWaitingMoment->StopMoment();
}

VP_DESCRIBE(WaitForPlayersAttentionSequenceMoment, BaseSequenceMoment) {
  VP_FIELDS(_lookAtCollider, _goalTransform, _attentionLength, _maxDistance, _timeoutDuration,
            _whileWaitingMoment);
}

Routine WaitForPlayersAttentionSequenceMoment::C_RunMoment() {
  if (_whileWaitingMoment) _whileWaitingMoment->RunMoment();
  // Can be a local, as the routine started from it works on its own copy.
  const WaitForPlayersAttentionObject attention(_lookAtCollider, _attentionLength, _maxDistance,
                                                _timeoutDuration,
                                                _goalTransform->ProvideTransform());
  co_yield attention.WaitForPlayersAttention(this);
  if (_whileWaitingMoment) _whileWaitingMoment->StopMoment();
}

}  // namespace vp
