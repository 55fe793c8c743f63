/*
 * Repeats one conversation and lets approaches, touches and other code cut into it, each through a
 * routine of its own. SequenceBody plays the conversation before the loop or sets off C_MainLoop,
 * which replaces mainConversationInstance at each turn; pausing and resuming go through that
 * pointer. An interruption sets isInterrupting, and the bump that follows clears it. Until then
 * CloseByInterrupt and the touch events turn new interruptions away, and PauseThisLoopingSequence
 * holds back its pause.
 */
#include "game/story/looping/base_looping_sequence.h"

#include "engine/scene/prelude.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/enemies/effects/vp_blackout_effect_controller.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/shell/globals/vp_globals.h"
#include "game/story/looping/looping_sequences_manager.h"

namespace vp {
namespace {

using BeatState = VPConversationBeatInstance::PlaybackState;

/// Seconds of silence between the loop and a conversation that code cuts in with.
constexpr float kSilenceBeforeConvo = 1.0f;

const VPCustomDialogueActionHandle cda_NPCBlackout("RLDNPC_Blackout",
                                                   "This activates blackOuts When Needed");
const VPCustomDialogueActionHandle cda_NPCBlackoutEnd("RLDNPC_BlackoutEnd",
                                                      "This deactivates blackOuts When Needed");

}  // namespace

VP_DESCRIBE(BaseLoopingSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(hasPreloopingSequence, hasPlayedPreLoop, preLoopingSequence, loopingManager,
            mainLoopCovnersation, interruptingConversations, bc_afterConversationInterruptions,
            bc_OnHitBarks, bc_OnGrabBark, bc_OnPhysicalInteractionBark, shouldPauseAfterInterrupt,
            mechShouldStopMovementOnInterrupt, interrupBumper, onStartInterrupting,
            onEndInterrupting, hasBlackout, npcLooping);
  VP_OPERATIONS(InitializeLoopingSequence, CloseByInterrupt, ContinueLoopingAfterPausedBark,
                StartUnpauseSequence, PauseThisLoopingSequence, OnHitBarkEvent, OnGrabBarkEvent,
                OnAnyPhysicalInteraction);
  VP_READOUT("IsInterrupt", self.IsInterrupt());
}

// No instance counts as not playing, so callers may ask before the first play.
bool BaseLoopingSequence::IsMainConversationPlaying() const {
  return mainConversationInstance && mainConversationInstance->IsPlaying();
}

bool BaseLoopingSequence::IsMainConversationActive() const {
  return mainConversationInstance && mainConversationInstance->IsActive();
}

void BaseLoopingSequence::PauseMainConversation(bool releaseNpcs) {
  if (mainConversationInstance) mainConversationInstance->SetPaused(true, releaseNpcs);
}

void BaseLoopingSequence::ResumeMainConversation() {
  if (mainConversationInstance) mainConversationInstance->SetPaused(false);
}

void BaseLoopingSequence::InitializeLoopingSequence() {
  // Without a conversation to loop nothing starts, not even the one before the loop.
  if (!mainLoopCovnersation) return;
  if (npcLooping) Log::Info("{}on npc{}", mainLoopCovnersation->GetName(), npcLooping->identity);
  // One empty slot per interrupting conversation. interruptCount is not reset here, so a restart
  // goes on with the next conversation instead of repeating the earlier ones.
  interruptingConversationInstance.assign(interruptingConversations.size(), nullptr);
  TryStartSequence(false);
}

Routine BaseLoopingSequence::SequenceBody() {
  LookAtMech();
  if (hasBlackout) SubscribeToBlackouts();

  // preLoopingSequence has to be set whenever hasPreloopingSequence is. Returning after it leaves
  // C_MainLoop unstarted; with hasPlayedPreLoop now true, the next start skips this block and
  // reaches the loop.
  if (hasPreloopingSequence && !hasPlayedPreLoop) {
    mainConversationInstance = preLoopingSequence->Play(this);
    while (IsMainConversationPlaying()) co_yield Wait::NextFrame();
    hasPlayedPreLoop = true;
    co_return;
  }

  Initialize();
  while (IsMainConversationActive()) {
    InConversationListener();
    co_yield Wait::NextFrame();
  }
}

// The sequence may have no character, and the character no locomotion or look-at; then nobody
// turns to the mech.
void BaseLoopingSequence::LookAtMech() {
  if (!npcLooping || !npcLooping->locomotion) return;
  if (const auto attention = npcLooping->locomotion->GetLookAt()) attention->SetLookAtMechEye();
}

// Both subscriptions are kept in dgSubscriptions, which WhenDisabled empties. The handlers capture
// nothing, so they do not depend on this object.
void BaseLoopingSequence::SubscribeToBlackouts() {
  dgSubscriptions.AddGlobalSubscription(cda_NPCBlackout, false, [](const VPDialogueAction&) {
    VPBlackoutEffectController::StartBlackout();
  });
  dgSubscriptions.AddGlobalSubscription(cda_NPCBlackoutEnd, false, [](const VPDialogueAction&) {
    VPBlackoutEffectController::EndBlackout();
  });
}

// The hit and after-approach barks are made ahead of their first use. The grab and physical
// interaction barks wait for StartPhysicalInterruption to make them.
void BaseLoopingSequence::Initialize() {
  if (bc_afterConversationInterruptions) {
    _instanceAfterConvoBarks = bc_afterConversationInterruptions->MakeInstance();
  }
  if (bc_OnHitBarks) _instanceOnHitBark = bc_OnHitBarks->MakeInstance();
  Run(C_MainLoop());
}

Routine BaseLoopingSequence::C_MainLoop() {
  // The pointer is overwritten next, so a conversation that still plays has to be stopped while it
  // can be reached.
  if (IsMainConversationPlaying()) mainConversationInstance->Stop();
  while (true) {
    // Each turn plays a new instance. The wait below asks for active, not playing: a conversation
    // paused for an interruption must stay in place to be resumed, and would otherwise be replaced
    // by a fresh one.
    mainConversationInstance = mainLoopCovnersation->Play(this);
    // At least a frame, so that an empty conversation cannot hang the game.
    do {
      co_yield Wait::NextFrame();
    } while (IsMainConversationActive());
  }
}

void BaseLoopingSequence::AbortSequence() {
  if (IsMainConversationPlaying()) mainConversationInstance->Stop();
  // The conversation and the sequence each have a state of their own, so each is checked before it
  // is stopped.
  if (playbackState == PlaybackState::Playing) VPSequenceBigCoroutine::AbortSequence();
}

void BaseLoopingSequence::WhenDisabled() {
  if (IsMainConversationActive()) AbortSequence();
  dgSubscriptions.UnsubscribeAll();
}

void BaseLoopingSequence::CloseByInterrupt() {
  // Comes before every check, so the mech halts even when the approach is then refused.
  if (mechShouldStopMovementOnInterrupt) VPGlobals::GetMech()->locomotion->ForceStop(false);
  if (isInterrupting) return Log::Info("Trying to interrupt but already interupted");
  LookAtMech();
  // LookAtMech has already run, so the character looks at the player even if another loop or a
  // clerk has the turn. Without a manager there is no such limit.
  if (loopingManager && loopingManager->ActiveInterruptsOrSequences()) return;
  if (!IsMainConversationActive()) return;
  // Raised before the routine starts, so listeners hear of the approach before its conversation or
  // bark.
  onStartInterrupting.Raise();
  Run(C_CloseByInterruption());
}

// Picks the answer by interruptCount, which only the conversation branch raises. With two
// interrupting conversations, counts 0 and 1 play them; from the third approach on the count stays
// 2 and the barks answer.
Routine BaseLoopingSequence::C_CloseByInterruption() {
  if (mainConversationInstance->playbackState == BeatState::Uninitialized) {
    Log::Info(
        "You are trying to interrupt an looping conversation with out starting the looping "
        "conversation. ");
    co_return;
  }
  if (interruptCount < std::ssize(interruptingConversations)) {
    co_yield C_InterruptWithNextConversation();
    co_return;
  }
  Log::Info("Checking Interrupting conversation: {0} and interruptCount: {0}", interruptCount);
  _mainInterruptComplete = true;
  if (_instanceAfterConvoBarks) {
    co_yield C_InterruptWithBark();
    co_return;
  }
  Log::Info("Trying to do a close by interruption with out bark or conversation");
  // Nothing was said and isInterrupting was never set, so this branch needs no bump.
  if (shouldPauseAfterInterrupt) ShouldPauseConversation();
}

Routine BaseLoopingSequence::C_InterruptWithNextConversation() {
  // The loop falls silent before the other conversation begins, and lets go of its characters.
  PauseMainConversation(true);
  const BeatInstancePtr conversation = interruptingConversations.at(interruptCount)->Play(this);
  // Makes sure that the slot exists, since at() throws beyond the end. Earlier entries are kept.
  interruptingConversationInstance.resize(interruptingConversations.size());
  interruptingConversationInstance.at(interruptCount) = conversation;
  isInterrupting = true;
  while (conversation->IsActive()) co_yield Wait::NextFrame();

  // isInterrupting stays set during this wait, so further approaches and touches are refused until
  // the loop is told to continue.
  if (shouldPauseAfterInterrupt) co_yield C_WaitToContinue();
  ++interruptCount;
  // Not waited for: the loop talks again at once, while new interruptions stay blocked for
  // interrupBumper seconds, 5 by default.
  StartBump();
  ResumeMainConversation();
}

// Unlike a conversation, a bark does not pause the loop from here. The loop is paused only
// afterwards, if it has to wait, and then keeps its characters.
Routine BaseLoopingSequence::C_InterruptWithBark() {
  co_yield C_Bark(_instanceAfterConvoBarks);
  if (shouldPauseAfterInterrupt) {
    PauseMainConversation(false);
    co_yield C_WaitToContinue();
    ResumeMainConversation();
  }
  StartBump();
}

// Leaves isInterrupting set, so a caller must follow with StartBump. If the bark does not play,
// the wait ends at once and the bump still clears the flag.
Routine BaseLoopingSequence::C_Bark(BarkInstancePtr bark) {
  bark->TryInterrupt();
  isInterrupting = true;
  while (bark->IsPlaying()) co_yield Wait::NextFrame();
}

Routine BaseLoopingSequence::C_WaitToContinue() {
  // Forgets a call to continue that came before the wait; only one made from now on ends it.
  _continueLooping = false;
  while (!_continueLooping) co_yield Wait::NextFrame();
}

Routine BaseLoopingSequence::CanInterruptAgainBump(float seconds) {
  co_yield Delay(seconds);
  // Cleared before the event, so that a listener can already start the next interruption.
  isInterrupting = false;
  onEndInterrupting.Raise();
}

// Looks at neither isInterrupting nor the manager, so the caller has to choose the moment. The
// parameters are taken by value because the routine outlives the call.
Routine BaseLoopingSequence::TryInterruptWithConvo(Ref<VPConversationBeatData> convoInterrupt,
                                                   std::function<void()> callBack) {
  PauseMainConversation(true);
  co_yield Delay(kSilenceBeforeConvo);
  const BeatInstancePtr conversation = convoInterrupt->Play(this);
  isInterrupting = true;
  while (conversation->IsActive()) co_yield Wait::NextFrame();
  // Here the bump is waited for. By default the loop resumes 5 seconds after the conversation
  // ends, and the callback follows.
  co_yield StartBump();
  ResumeMainConversation();
  if (callBack) callBack();
}

void BaseLoopingSequence::OnHitBarkEvent() {
  if (bc_OnHitBarks) {
    if (!isInterrupting) Log::Info("trying to bark from hit");
    StartPhysicalInterruption(bc_OnHitBarks, _instanceOnHitBark);
  } else if (npcLooping) {
    Log::Info("You are trying to bark on hit with out adding a bark file on bc_OnHitBarks on {}",
              npcLooping->identity);
  }
}

// A missing bark is only logged here; StartPhysicalInterruption then returns without effect.
void BaseLoopingSequence::OnGrabBarkEvent() {
  if (!bc_OnGrabBark && npcLooping) {
    Log::Info("You are trying to bark on grab with out adding a bark file on bc_OnGrabBark {}",
              npcLooping->identity);
  }
  StartPhysicalInterruption(bc_OnGrabBark, _instanceOnGrabBark);
}

void BaseLoopingSequence::OnAnyPhysicalInteraction() {
  StartPhysicalInterruption(bc_OnPhysicalInteractionBark, _instanceOnPhysicalInteractionBark);
}

// The instance is a reference to the caller's member, so one made at the first touch is kept and
// used again for later ones.
void BaseLoopingSequence::StartPhysicalInterruption(Ref<VPBarkContainer> barks,
                                                    BarkInstancePtr& instance) {
  if (!barks || isInterrupting) return;
  if (!instance) instance = barks->MakeInstance();
  Run(PhysicalInterrup(instance));
}

// Can also be called directly, and then does not check isInterrupting. An empty bark ends it
// before the flag is set, so no bump is due.
Routine BaseLoopingSequence::PhysicalInterrup(BarkInstancePtr bark) {
  Log::Info("physical Interrup happening");
  if (!bark) co_return;
  co_yield C_Bark(bark);
  StartBump();
}

void BaseLoopingSequence::PauseThisLoopingSequence() {
  hasExit = true;
  Run(C_PauseAfterInterruption());
}

// Waits out the interruption and its bump. The player may return meanwhile: StartUnpauseSequence
// clears hasExit, and the pause is dropped.
Routine BaseLoopingSequence::C_PauseAfterInterruption() {
  while (isInterrupting) co_yield Wait::NextFrame();
  if (hasExit && IsMainConversationPlaying()) PauseMainConversation(true);
}

// A paused loop goes on where it stood, while one never begun or aborted starts afresh. In other
// states, such as playing or interrupted, only hasExit changes, which cancels a pause still
// waiting.
void BaseLoopingSequence::StartUnpauseSequence() {
  hasExit = false;
  const BeatState state =
      mainConversationInstance ? mainConversationInstance->playbackState : BeatState::Uninitialized;
  if (state == BeatState::Paused) {
    ResumeMainConversation();
  } else if (state == BeatState::Uninitialized || state == BeatState::Aborted) {
    InitializeLoopingSequence();
  }
}

}  // namespace vp
