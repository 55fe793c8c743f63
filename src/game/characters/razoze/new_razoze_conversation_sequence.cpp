/*
 * Runs one conversation between Razoze and a bystander, from the player's approach to its end or
 * interruption. The player's triggers lead to OnBeforeStart, with an optional check that the
 * player stays; StartConversation then deals with a conversation already active, and
 * StartWithSmallPauseOnEnter starts the sequence whose course is SequenceBody. Leaving, speech,
 * hits and grabbed objects can lead to WaitForStoppingPoint, which plays a bark and may abort the
 * sequence. These routines run side by side over many frames and share flags such as
 * `inStopProcess`, `canBark` and `hasInterrupted`.
 */
#include "game/characters/razoze/new_razoze_conversation_sequence.h"

#include "engine/animation/animator.h"
#include "engine/base/log.h"
#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/chapters/plaza/tutorial_controller.h"
#include "game/characters/razoze/razoze.h"
#include "game/core/components/contacts/data_body_collision_trigger.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/npc/crowd/generic_npc_brain.h"
#include "game/npc/crowd/set_npcs_to_startle_sequence_moment.h"
#include "game/objects/object/vp_object.h"

namespace vp {

namespace {

constexpr float kStartPause = 0.2f;          // seconds between the wish to start and the start
constexpr float kBeforeMainPartWait = 0.5f;  // seconds
constexpr float kStopBarkDelay = 0.3f;       // seconds
constexpr float kQueueDelayAfterConvo = 10.0f;

}  // namespace

const VPCustomDialogueActionHandle NewRazozeConversationSequence::cda_SetStopPoint(
    "NPC_SetStopPoint", "Conversation Stopping Point");
const VPCustomDialogueActionHandle NewRazozeConversationSequence::cda_SetNoBark(
    "NPC_SetNoBark", "Reaches a point of no bark once exiting");

VP_DESCRIBE(NewRazozeConversationSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(brain, hasRunPos, runPos, razozeConversation, hasStoppingPoint, enterTrigger,
            extiTrigger, exitBark, startleMomment, talkBark, hitNpcBark, chanceOfBarking,
            secondsBeforeAnotherChanceSpeakAndHit, razozeGoalTalk, razozeGoalLook,
            shouldStopForNextSequence, isTourConversation, vPObjectsToListen, grabBark, dropBark,
            exitedSequence, canReactToRazoze, animator, shouldCheckIntent, splitConvo,
            beforeStartConvo, beforeConvoDialogue, startConvoSeconds);
  VP_OPERATIONS(OnPlayerEnter, OnBeforeStart, StartConversation, OnPlayerExit, PlayerSpokeNearNpc,
                NPChitBark, ObjectWasGrabbed, ObjectWasDropped, DripTalkBark, ReactToRazoze,
                RemoveListenersObj);
  VP_READOUT("hasInterrupted", self.hasInterrupted);
  VP_READOUT("canBark", self.canBark);
  VP_READOUT("inStopProcess", self.inStopProcess);
}

// --- Listening ---

void NewRazozeConversationSequence::WhenEnabled() {
  // The pause menu disables the level and enables it again: each enable replaces the listeners
  // instead of adding a second set.
  RemoveListeners();
  if (brain) {
    brain->npcWasHit.Add(*this, &NewRazozeConversationSequence::NPChitBark);
    if (hitNpcBark) hitBarkInstance = hitNpcBark->MakeInstance();
  }
  if (startleMomment) {
    startleMomment->OnStartle.Add(*this, &NewRazozeConversationSequence::PlayerSpokeNearNpc);
  }
  if (beforeStartConvo) {
    beforeStartConvo->OnPlayerEnter.Add(*this, &NewRazozeConversationSequence::OnBeforeStart);
  }
  if (enterTrigger) {
    enterTrigger->OnPlayerEnter.Add(*this, &NewRazozeConversationSequence::OnPlayerEnter);
  }
  if (extiTrigger) {
    extiTrigger->OnPlayerExit.Add(*this, &NewRazozeConversationSequence::OnPlayerExit);
  }
  // The grab and drop barks and their listeners are set up for tour conversations only, so the
  // handlers below can count on that setup having been reached.
  if (!isTourConversation) return;
  if (grabBark) grabInstanceBark = grabBark->MakeInstance();
  if (dropBark) dropInstanceBark = dropBark->MakeInstance();
  for (const Ref<VPObject>& object : vPObjectsToListen) {
    if (!object) continue;
    object->onBecomeGrabbed.Add(*this, &NewRazozeConversationSequence::ObjectWasGrabbed);
    object->onDropped.Add(*this, &NewRazozeConversationSequence::ObjectWasDropped);
  }
}

void NewRazozeConversationSequence::WhenDisabled() { RemoveListeners(); }

void NewRazozeConversationSequence::RemoveListeners() {
  // Each listener added in WhenEnabled needs its removal here; one left out would be called twice
  // after the next enable.
  if (brain) brain->npcWasHit.RemoveAll(*this);
  if (startleMomment) startleMomment->OnStartle.RemoveAll(*this);
  if (beforeStartConvo) beforeStartConvo->OnPlayerEnter.RemoveAll(*this);
  if (enterTrigger) enterTrigger->OnPlayerEnter.RemoveAll(*this);
  if (extiTrigger) extiTrigger->OnPlayerExit.RemoveAll(*this);
  RemoveListenersObj();
}

void NewRazozeConversationSequence::RemoveListenersObj() {
  for (const Ref<VPObject>& object : vPObjectsToListen) {
    if (!object) continue;
    object->onBecomeGrabbed.RemoveAll(*this);
    object->onDropped.RemoveAll(*this);
  }
}

// --- Starting ---

void NewRazozeConversationSequence::OnPlayerEnter() {
  // In a split conversation this trigger does not start anything: `beforeStartConvo` has started
  // the first part, and the flag set here lets SequenceBody go on to the main one.
  if (splitConvo) {
    continueWithNextPart = true;
    return;
  }
  OnBeforeStart();
}

void NewRazozeConversationSequence::OnBeforeStart() {
  if (playbackState != PlaybackState::NotPlaying) return;
  if (!shouldCheckIntent) {
    StartConversation();
    return;
  }
  isCheckingForIntent = true;
  // Entering again restarts the check, so two timers never run towards the same start.
  checkConvo.StopIfActive();
  checkConvo = GlobalCoroutineContainer::AddThread(CheckConvoIntent(), this);
}

Routine NewRazozeConversationSequence::CheckConvoIntent() {
  // The time must pass `startConvoSeconds`, not just reach it: with a limit of 2 s and frames of
  // 0.5 s, the fourth frame gives 2.0 and waits, and the fifth gives 2.5 and starts. OnPlayerExit
  // clears the flag, which ends the loop without a start.
  for (float timer = 0.0f; isCheckingForIntent; co_yield Wait::NextFrame()) {
    timer += Time::Delta();
    if (timer > startConvoSeconds) {
      StartConversation();
      isCheckingForIntent = false;
    }
  }
}

void NewRazozeConversationSequence::StartConversation() {
  // An active conversation that does not have `shouldStopForNextSequence` set keeps its place, and
  // this wish to start is dropped, not queued.
  const Ref<NewRazozeConversationSequence> active =
      controller ? controller->currSmallConvoActive() : nullptr;
  if (!active) {
    GlobalCoroutineContainer::AddThread(StartWithSmallPauseOnEnter(), this);
  } else if (active->shouldStopForNextSequence) {
    GlobalCoroutineContainer::AddThread(StopCurrConvoAndStartThis(active), this);
  }
}

Routine NewRazozeConversationSequence::StopCurrConvoAndStartThis(
    Ref<NewRazozeConversationSequence> current) {
  // A conversation already interrupted is not asked again, so its exit bark is not started twice.
  // OnPlayerExit stops only one with a stopping point; any other is waited out to its own end. The
  // loop also ends if `current` is destroyed.
  if (!current->hasInterrupted) current->OnPlayerExit();
  while (current && current->IsPlayingOrPaused()) co_yield Wait::NextFrame();
  co_yield GlobalCoroutineContainer::AddThread(StartWithSmallPauseOnEnter(), this);
}

Routine NewRazozeConversationSequence::StartWithSmallPauseOnEnter() {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kStartPause, this);
  // Something else may have started this sequence during the pause, so the state is checked once
  // more.
  if (playbackState != PlaybackState::NotPlaying) co_return;
  // Razoze goes to the bystander only for a conversation that the stage manager let start.
  if (!TryStartSequence(false)) co_return;
  if (exitBark) exitInstance = exitBark->MakeInstance();
  const Ref<Razoze> razoze = controller->razoze;
  if (razozeGoalLook) {
    razoze->SetLookTarget(razozeGoalLook);
  } else {
    razoze->LookAtPlayer();
  }
  if (razozeGoalTalk) {
    razoze->GoToTransform(razozeGoalTalk);
  } else {
    razoze->HoverNearPlayer();
  }
}

// --- The conversation ---

Routine NewRazozeConversationSequence::SequenceBody() {
  const Ref<Razoze> razoze = controller->razoze;
  if (canReactToRazoze) ReactToRazoze();
  if (talkBark) talkBarkInstance = talkBark->MakeInstance();
  razoze->SwitchState(Razoze::State::sequence);
  dgSubscriptions.AddGlobalSubscription(cda_SetStopPoint, false, [](const VPDialogueAction&) {});
  // After this action WaitForStoppingPoint leaves out its bark but still carries out the stop.
  dgSubscriptions.AddGlobalSubscription(cda_SetNoBark, false,
                                        [this](const VPDialogueAction&) { canBark = false; });
  // With no conversation assigned, the body lasts one frame and ends.
  if (!razozeConversation) {
    co_yield Wait::NextFrame();
    co_return;
  }
  while (!razoze->canCount) co_yield Wait::NextFrame();
  // The opening dialogue fills the time until OnPlayerEnter sets `continueWithNextPart`, which it
  // does only with `splitConvo` set. If the flag is already set, the dialogue is stopped in the
  // same step.
  if (beforeStartConvo) {
    preDialgue = beforeConvoDialogue->Play(this);
    while (!continueWithNextPart) co_yield Wait::NextFrame();
    preDialgue->Stop();
  }
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kBeforeMainPartWait, this);
  convoInstance = razozeConversation->Play(this, nullptr, false, false);
  while (convoInstance->IsActive()) co_yield Wait::NextFrame();
  // The conversation is over, so a player who leaves from now on gets no exit bark: OnPlayerExit
  // passes null once this is empty.
  exitBark = nullptr;
  // Added to what is left of the counter, not put in its place: 4 becomes 14.
  razoze->queueCounter += kQueueDelayAfterConvo;
}

void NewRazozeConversationSequence::MarkFinished() {
  // During a stop WaitForStoppingPoint has already put Razoze in idle, so the switch is not
  // repeated here.
  if (!inStopProcess && controller && controller->razoze) {
    controller->razoze->SwitchState(Razoze::State::idle);
  }
  VPSequenceBigCoroutine::MarkFinished();
}

void NewRazozeConversationSequence::AbortSequence() {
  // Raised before the check below, so listeners hear of the exit even when the sequence had
  // already finished with success.
  exitedSequence.Raise();
  if (playbackState == PlaybackState::FinishedSuccess) return;
  if (convoInstance && convoInstance->IsPlaying()) {
    // The beat is stopped first, then Razoze's dialogue source gives up its hold on it, and only
    // then does the base class abort the sequence.
    convoInstance->Stop();
    if (controller && controller->razoze) {
      controller->razoze->dialogue->ReleaseConversationBeatOwner(convoInstance);
    }
  }
  VPSequenceBigCoroutine::AbortSequence();
}

void NewRazozeConversationSequence::ReactToRazoze() {
  if (animator) animator->SetTrigger("RazozeReact");
}

// --- Interruptions ---

void NewRazozeConversationSequence::OnPlayerExit() {
  // Comes before the playing check, so that leaving early also cancels a start that is still being
  // timed.
  isCheckingForIntent = false;
  if (!IsPlayingOrPaused()) return;
  hasInterrupted = true;
  // Without a stopping point the conversation plays on after the player has left; only
  // `hasInterrupted` records it.
  if (!hasStoppingPoint) return;
  GlobalCoroutineContainer::AddThread(WaitForStoppingPoint(exitBark ? exitInstance : nullptr, true),
                                      this);
}

void NewRazozeConversationSequence::PlayerSpokeNearNpc() {
  if (playbackState != PlaybackState::Playing || !canBarkSpeak) return;
  // A failed draw starts no cooldown, so the next startle may try again at once. A passed draw
  // starts it even if DripTalkBark then finds nothing to play.
  if (Random::Value() >= chanceOfBarking) return;
  DripTalkBark();
  GlobalCoroutineContainer::AddThread(SpeakBarkTimer(secondsBeforeAnotherChanceSpeakAndHit), this);
}

void NewRazozeConversationSequence::DripTalkBark() {
  hasInterrupted = true;
  if (!hasStoppingPoint || !talkBark) return;
  GlobalCoroutineContainer::AddThread(WaitForStoppingPoint(talkBarkInstance, false), this);
}

void NewRazozeConversationSequence::NPChitBark() {
  Log::Info("gotHit");
  // Recorded for every hit, even when the cooldown, the draw or a missing stopping point keeps the
  // bark back.
  hasInterrupted = true;
  if (!canBarkHit || Random::Value() >= chanceOfBarking || !hasStoppingPoint) return;
  Log::Info("HitBarkShouldHappen");
  if (hitBarkInstance) {
    GlobalCoroutineContainer::AddThread(WaitForStoppingPoint(hitBarkInstance, false), this);
  }
  GlobalCoroutineContainer::AddThread(HitBarkTimer(secondsBeforeAnotherChanceSpeakAndHit), this);
}

Routine NewRazozeConversationSequence::SpeakBarkTimer(float t) {
  canBarkSpeak = false;
  // Runs until the time left is below zero, so zero still counts as a frame: 1 s with frames of
  // 0.25 s waits five frames, at 1, 0.75, 0.5, 0.25 and 0. A `t` of zero waits one frame.
  for (float left = t; left >= 0.0f; left -= Time::Delta()) co_yield Wait::NextFrame();
  canBarkSpeak = true;
}

Routine NewRazozeConversationSequence::HitBarkTimer(float t) {
  // Kept apart from `canBarkSpeak`, so a bark about speech does not hold back one about a hit.
  canBarkHit = false;
  for (float left = t; left >= 0.0f; left -= Time::Delta()) co_yield Wait::NextFrame();
  canBarkHit = true;
}

void NewRazozeConversationSequence::ObjectWasGrabbed() {
  hasInterrupted = true;
  // With no stopping point the grab bark is tried at once and the conversation is not stopped;
  // otherwise the bark waits its turn in WaitForStoppingPoint, which then aborts the sequence.
  if (!hasStoppingPoint) {
    if (grabInstanceBark) grabInstanceBark->TryInterrupt(false, false, false);
    return;
  }
  if (grabBark)
    GlobalCoroutineContainer::AddThread(WaitForStoppingPoint(grabInstanceBark, true), this);
}

void NewRazozeConversationSequence::ObjectWasDropped() {
  if (dropBark) GlobalCoroutineContainer::AddThread(DroppedRoutine(), this);
}

Routine NewRazozeConversationSequence::DroppedRoutine() {
  const Ref<Razoze> razoze = controller->razoze;
  // Razoze is held in the sequence state while the drop bark plays and returns to idle only after
  // the frame in which it ended.
  razoze->SwitchState(Razoze::State::sequence);
  dropInstanceBark->TryInterrupt(false, false, false);
  while (dropInstanceBark->IsPlaying()) co_yield Wait::NextFrame();
  co_yield Wait::EndOfFrame();
  razoze->SwitchState(Razoze::State::idle);
  // The drop bark answers the grab, so a grab line still playing is cut off.
  if (grabInstanceBark && grabInstanceBark->IsPlaying()) grabInstanceBark->Stop();
}

Routine NewRazozeConversationSequence::WaitForStoppingPoint(BarkInstancePtr bark,
                                                            bool abortAfterBark) {
  const Ref<Razoze> razoze = controller->razoze;
  // Set for the whole stop, waits included, so that MarkFinished leaves Razoze's state alone.
  inStopProcess = true;
  razoze->SwitchState(Razoze::State::idle);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kStopBarkDelay, this);
  // `canBark` is read after the pause, so a no-bark action arriving within those 0.3 s still
  // counts.
  if (bark && canBark) {
    bark->TryInterrupt(false, false, false);
    while (bark->IsPlaying()) co_yield Wait::NextFrame();
  }
  // A tour conversation ends after an interruption whatever `abortAfterBark` says, unless its beat
  // is already aborted. In other conversations a speech or hit bark passes false, and the sequence
  // is not aborted here.
  if (isTourConversation && convoInstance &&
      convoInstance->playbackState != VPConversationBeatInstance::PlaybackState::Aborted) {
    if (preDialgue && preDialgue->IsPlaying()) preDialgue->Stop();
    convoInstance->Stop();
    AbortSequence();
  }
  if (abortAfterBark) {
    // The bystander is sent off before the abort, and only on this path, when the bark was meant
    // to end the conversation.
    if (hasRunPos && runPos && brain) brain->SendToTarget(runPos);
    AbortSequence();
  }
  inStopProcess = false;
}

}  // namespace vp
