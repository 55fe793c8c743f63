/*
 * Runs the dialogue of the ice-cream trip: a conversation on the way, two more around the crash,
 * and the barks and reminders at the cart. The two sequences start a beat, keep its instance and
 * poll it each frame, so that StopSequence can cut it short. The cart component is driven from
 * outside: callers set its flags, and a routine reads them each frame while the player is inside
 * to choose a reminder.
 */
#include "game/chapters/spa/derud/ice_cream_trip_sequences.h"

#include "engine/scene/prelude.h"
#include "game/chapters/spa/derud/derud_spa_brain.h"
#include "game/chapters/spa/hub/spa_level_controller.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/barks/vp_hurry_up.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/enemies/bosses/dataeater/brains/data_eater_crash_cinematic.h"
#include "game/npc/body/vp_npc.h"

namespace vp {

VP_DESCRIBE(FirstIceCreamSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(cb_HSWW_ASMRConversationBeat, EndTrigger);
  VP_OPERATIONS(StopSequence);
}

VP_DESCRIBE(SecondIceCreamSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(cb_HSWW_ConversationBeat1, cb_HSWW_ConversationBeat2, CrashCinematic, LarvaeSequence,
            DerudBrain);
  VP_OPERATIONS(StopSequence);
}

VP_DESCRIBE(IceCreamSequence, Component) {
  VP_FIELDS(grabScoopBark, dropScoopBark, grabIceCreamConeHurry, grabIceCreamScoopHurry,
            coneGrabbed, scoopHasIceCream, playerCloseToCart, playerInside);
  VP_OPERATIONS(ScoopGrab, DropScoop, OnGrabCone, OnStackScoop, CloseToCart, PlayerInRoom);
}

// --- On the way to the cart ---

void FirstIceCreamSequence::WhenStarted() {
  if (EndTrigger) EndTrigger->SetActive(false);
  VPSequenceBigCoroutine::WhenStarted();
}

// Without a beat the instance stays null and the body ends at once.
Routine FirstIceCreamSequence::SequenceBody() {
  if (cb_HSWW_ASMRConversationBeat) ASMRBeatInstance = cb_HSWW_ASMRConversationBeat->Play(this);
  while (ASMRBeatInstance && ASMRBeatInstance->IsActive()) co_yield Wait::NextFrame();
}

void FirstIceCreamSequence::StopConversation() {
  if (ASMRBeatInstance && ASMRBeatInstance->IsActive()) ASMRBeatInstance->Stop();
}

// Overridden so that the conversation is silenced however the sequence comes to be finished.
// StopConversation checks for an active beat, so calling it twice does no harm.
void FirstIceCreamSequence::MarkFinished() {
  StopConversation();
  VPSequenceBigCoroutine::MarkFinished();
}

void FirstIceCreamSequence::StopSequence() {
  StopConversation();
  MarkFinished();
}

// --- Around the crash ---

Routine SecondIceCreamSequence::SequenceBody() {
  // Waits for the whole first conversation, so the crash cannot start over it. The crash and the
  // larvae then start in the same frame.
  if (cb_HSWW_ConversationBeat1) co_yield cb_HSWW_ConversationBeat1->PlayAndAwait(this);
  if (CrashCinematic) CrashCinematic->TriggerEvent();
  if (LarvaeSequence) LarvaeSequence->SetActive(true);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(k_larvaeLead, this);
  // Played without awaiting it, because StopSequence needs the instance to cut it off.
  if (cb_HSWW_ConversationBeat2) CBInstance = cb_HSWW_ConversationBeat2->Play(this);
  while (CBInstance && CBInstance->IsActive()) co_yield Wait::NextFrame();
}

void SecondIceCreamSequence::StopSequence() {
  if (CBInstance && CBInstance->IsActive()) CBInstance->Stop();
  MarkFinished();
}

// --- At the cart ---

void IceCreamSequence::WhenStarted() {
  i = this;
  // Each instance is made once and reused. A missing asset leaves it null, which the methods below
  // check for.
  if (grabScoopBark) grabScoop = grabScoopBark->MakeInstance();
  if (dropScoopBark) dropScoop = dropScoopBark->MakeInstance();
  if (grabIceCreamConeHurry) iceCreamConeHurry = grabIceCreamConeHurry->MakeInstance();
  if (grabIceCreamScoopHurry) iceCreamHurry = grabIceCreamScoopHurry->MakeInstance();
}

void IceCreamSequence::WhenDestroyed() {
  // Clears the pointer only if it is still its own, so a newer instance that has taken over stays
  // reachable.
  if (i == this) i = nullptr;
}

void IceCreamSequence::ScoopGrab() {
  if (grabScoop) grabScoop->TryInterrupt();
}

void IceCreamSequence::DropScoop() {
  if (dropScoop) dropScoop->TryInterrupt();
}

void IceCreamSequence::PlayerInRoom(bool inside) {
  playerInside = inside;
  // A repeated entry must not start a second routine, which would tick the reminders twice a
  // frame. A player who returns before the routine notices the exit is simply picked up by the
  // running one.
  if (inside && !hurriesRoutine.IsActive()) {
    hurriesRoutine = GlobalCoroutineContainer::AddThread(PlayHurries(), this);
  }
}

Routine IceCreamSequence::PlayHurries() {
  while (playerInside) {
    // Looked up anew each frame, so Daverud may appear or go while the routine runs.
    const Ref<VPNpc> daverud = SpaLevelController::i ? SpaLevelController::i->daverud : nullptr;
    const Ref<VPDialogueSource> voice = daverud ? daverud->dialogueSource : nullptr;
    // Reminders are not ticked while he speaks or the player is away from the cart, so those
    // frames are never passed to them.
    if (playerCloseToCart && voice && !voice->IsPlaying()) {
      // The cone comes first: the scoop reminder is not ticked until a cone has been grabbed.
      if (!coneGrabbed) {
        if (iceCreamConeHurry) iceCreamConeHurry->Tick(Time::Delta(), voice);
      } else if (!scoopHasIceCream) {
        if (iceCreamHurry) iceCreamHurry->Tick(Time::Delta(), voice);
      }
    }
    co_yield Wait::NextFrame();
  }
  hurriesRoutine = {};
}

}  // namespace vp
