/*
 * Plays a conversation that the player may walk out of, with a shorter follow-up on a later visit.
 * The start trigger begins the sequence, or plays a bark once the important part has been said.
 * The exit trigger just raises _walkedOut and _abortMain; the running SequenceBody or the
 * conversation's stopping point then acts on them. Aborting stops the conversation, makes the
 * sequence startable from NotPlaying and leaves an exit bark to a separate routine.
 */
#include "game/chapters/redlight/quests/base_longshort_sequence.h"

#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/npc/body/vp_npc.h"
#include "game/story/wrist/notification_system.h"

namespace vp {

VP_DESCRIBE(BaseLongshortSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(npcTalking, _hasStopPoint, _hasVennpopMsg, msgs, mainConversation, nextConversation,
            exitBark, enterBark, _startTrigger, _exitTrigger, _canAbort);
  VP_OPERATIONS(OnStartTrigger, OnAbortTrigger);
  VP_READOUT("hasSaidImportant", self.HasSaidImportant());
  VP_READOUT("walkedOut", self.HasWalkedOut());
}

const VPCustomDialogueActionHandle BaseLongshortSequence::cda_StoppingConversation(
    "NPC_SetStopPoint", "Conversation Stopping Point");

namespace {

/// The first clip of the first channel: the line that the short part waits for.
bool IsFirstLinePlaying(const VPConversationBeatInstance& instance) {
  if (!instance.IsActive() || !instance.data) return false;
  const auto& channels = instance.data->channelConfigs;
  if (channels.empty() || channels.front().clips.empty()) return false;
  const auto& first = channels.front().clips.front();
  // A line still being spoken counts even when the clock has run past its end. With an end at 3.0
  // and the clock at 3.4, the answer is true while the line plays and false once it has stopped.
  for (const DialogueInstancePtr& line : instance.activeDialogue) {
    if (line && line->data == first.dialogue && !line->IsNotPlaying()) return true;
  }
  // Before the line has started, the beat's clock is still short of its end.
  return instance.playbackProgress < first.endTimestamp;
}

}  // namespace

// Each subscription here has its match in WhenDisabled, so switching the object off and on does
// not stack up handlers. The base class is enabled first and disabled last.
void BaseLongshortSequence::WhenEnabled() {
  VPSequenceBigCoroutine::WhenEnabled();
  if (_startTrigger) {
    _startTrigger->SubscribeToPrimaryEvent(*this, &BaseLongshortSequence::OnStartTrigger);
  }
  if (_exitTrigger) {
    _exitTrigger->SubscribeToPrimaryEvent(*this, &BaseLongshortSequence::OnAbortTrigger);
  }
}

void BaseLongshortSequence::WhenDisabled() {
  if (_startTrigger) {
    _startTrigger->UnsubscribeFromPrimaryEvent(*this, &BaseLongshortSequence::OnStartTrigger);
  }
  if (_exitTrigger) {
    _exitTrigger->UnsubscribeFromPrimaryEvent(*this, &BaseLongshortSequence::OnAbortTrigger);
  }
  VPSequenceBigCoroutine::WhenDisabled();
}

void BaseLongshortSequence::OnStartTrigger() {
  if (!_hasSaidImportant) {
    TryStartSequence(false);
    return;
  }
  PlayEnterBark();
}

void BaseLongshortSequence::PlayEnterBark() {
  if (!enterBark) return;
  // The instance is made on first use and reused on later visits.
  if (!enterBarkInstance) enterBarkInstance = enterBark->MakeInstance();
  enterBarkInstance->TryInterrupt();
}

// Nothing is stopped here. _abortMain is a request for the current run, while _walkedOut stays set
// and sends a later run to nextConversation.
void BaseLongshortSequence::OnAbortTrigger() {
  if (!_canAbort) return;
  _walkedOut = true;
  _abortMain = true;
}

// Lets a player who has left be cut off at a chosen point in the talk and not in the middle of a
// line.
void BaseLongshortSequence::StoppingPointConversation(const VPDialogueAction& /*action*/) {
  if (_walkedOut) AbortSequence();
  PostMessageIfSaidImportant();
}

void BaseLongshortSequence::PostMessageIfSaidImportant() {
  if (_hasVennpopMsg && _hasSaidImportant) PostMessage();
}

void BaseLongshortSequence::PostMessage() {
  if (const Ref<NotificationSystem> wrist = NotificationSystem::instance) {
    wrist->AddNotification(msgs, npcTalking->VennsPopAvatar, false);
  }
}

Routine BaseLongshortSequence::SequenceBody() {
  dgSubscriptions.AddGlobalSubscription(
      cda_StoppingConversation, false,
      [this](const VPDialogueAction& action) { StoppingPointConversation(action); });
  // The long part is for a first hearing of mainConversation, which is followed to its end. After
  // a walkout, or once the important part has been said, the body waits for the first line alone.
  bool longPart = false;
  if (_walkedOut) {
    if (nextConversation) mainConvoInstance = nextConversation->Play(this);
    _hasSaidImportant = true;
  } else {
    mainConvoInstance = mainConversation->Play(this);
    longPart = !_hasSaidImportant;
  }
  if (longPart) {
    while (mainConvoInstance && mainConvoInstance->IsPlaying()) {
      if (_abortMain) {
        // With a stopping point the abort is left to StoppingPointConversation. The request is
        // cleared either way, so one walkout is handled once.
        if (!_hasStopPoint) AbortSequence();
        _abortMain = false;
      }
      co_yield Wait::NextFrame();
    }
    co_return;
  }
  while (mainConvoInstance && IsFirstLinePlaying(*mainConvoInstance)) co_yield Wait::NextFrame();
  // Leaving during the first line takes effect when that line is over, and the message then stands
  // in for the rest. If the player stays, the body ends here while the conversation plays on.
  if (_abortMain) {
    if (mainConvoInstance) mainConvoInstance->Stop();
    if (_hasVennpopMsg) PostMessage();
  }
}

void BaseLongshortSequence::AbortSequence() {
  StartExitBark();
  if (mainConvoInstance) mainConvoInstance->Stop();
  VPSequenceBigCoroutine::AbortSequence();
  // Set after the base class's abort so that it replaces whatever state that call left behind.
  playbackState = PlaybackState::NotPlaying;
}

void BaseLongshortSequence::StartExitBark() {
  GlobalCoroutineContainer::AddThread(C_ExitBark(), this);
}

// Waits for the conversation to go quiet so that the bark does not talk over it. The member is
// read anew each frame, so if another run replaces the instance, the bark waits for that one as
// well.
Routine BaseLongshortSequence::C_ExitBark() {
  while (mainConvoInstance && mainConvoInstance->IsActive()) co_yield Wait::NextFrame();
  if (!exitBark) co_return;
  if (!exitBarkInstance) exitBarkInstance = exitBark->MakeInstance();
  exitBarkInstance->TryInterrupt();
}

}  // namespace vp
