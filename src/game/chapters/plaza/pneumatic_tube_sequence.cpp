/*
 * Runs the tube chat as one routine that waits on two flags set by trigger callbacks. The
 * conversation plays first, nags follow until `playerMoved`, and the chat then holds until
 * `walkedOut` before its closing delay.
 */
#include "game/chapters/plaza/pneumatic_tube_sequence.h"

#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/plaza/tutorial_controller.h"
#include "game/characters/razoze/razoze.h"
#include "game/core/components/contacts/data_body_collision_trigger.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/barks/vp_hurry_up.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/vp_dialogue_source.h"

namespace vp {

namespace {

constexpr float kEndAfterWalkingOut = 2.0f;  // seconds

}  // namespace

VP_DESCRIBE(PneumaticTubeSequence, NewRazozeConversationSequence) {
  VP_FIELDS(hu_dontMove, inTubeBark, outTubeBark, tubeBlocked, enteredTubeTrigger);
  VP_READOUT("playerMoved", self.playerMoved);
  VP_READOUT("walkedOut", self.walkedOut);
}

Routine PneumaticTubeSequence::SequenceBody() {
  const Ref<Razoze> razoze = controller->razoze;
  razoze->state = Razoze::State::sequence;
  // The hurry-up and both barks get their instances before the triggers are hooked up, because the
  // callbacks use the bark instances without a check.
  const HurryUpInstancePtr dontMove = hu_dontMove->MakeInstance();
  inTubeBarkInstance = inTubeBark->MakeInstance();
  outTubeBarkInstance = outTubeBark->MakeInstance();
  // Added again on each play, as a replay of the chat finds them.
  extiTrigger->OnPlayerExit.Add(*this, &PneumaticTubeSequence::WalkedAway);
  enteredTubeTrigger->OnPlayerEnter.Add(*this, &PneumaticTubeSequence::EnteredTube);
  co_yield razozeConversation->PlayAndAwait(this);
  // The triggers already listen during the conversation, so a player who moved by then hears no
  // nag at all.
  while (!playerMoved) {
    dontMove->Tick(Time::Delta(), razoze->dialogue);
    co_yield Wait::NextFrame();
  }
  while (!walkedOut) co_yield Wait::NextFrame();
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kEndAfterWalkingOut, this);
}

// Trying the tube ends the nags but leaves `walkedOut` alone, so the chat stays open until the
// player leaves the area.
void PneumaticTubeSequence::EnteredTube() {
  playerMoved = true;
  tubeBlocked->PlayOnSelf();
  inTubeBarkInstance->TryInterrupt(false, false, false);
}

// Sets both flags, since the player may leave without ever trying the tube and the nag loop must
// end then too.
void PneumaticTubeSequence::WalkedAway() {
  playerMoved = true;
  walkedOut = true;
  outTubeBarkInstance->TryInterrupt(false, false, false);
}

}  // namespace vp
