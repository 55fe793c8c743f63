/*
 * Stages a recorder's hologram in an area the player walks into. Entering shows the recorder and
 * spawns the area's enemies if they are undefeated; once they are beaten and the opening
 * conversation is over, the recorder is sent to its projection spot. The projection, run as a
 * sequence, switches its scene on, plays a timeline or a conversation, marks itself finished and
 * switches the scene off. It raises the area's start event and stops the area's conversation,
 * while the area ends the projection when the player leaves.
 */
#include "game/chapters/endgame/climb/vp_sequence_hologram_projection.h"

#include "engine/animation/timeline/timeline_player.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/characters/minor/recorder.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/enemies/effects/vp_dissolve_controller.h"
#include "game/enemies/framework/enemy_encounter_group.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/npc/body/vp_npc.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/tools/plug_gun/punch_outlet.h"

namespace vp {

namespace {

/// A timeline this close to its end has played.
constexpr double kTimelineEndSlack = 0.1;  // seconds

Ref<MechLocomotion> Locomotion() {
  return VPPlayerGlobals::Mech ? VPPlayerGlobals::Mech->locomotion : nullptr;
}

}  // namespace

// --- The projection ---

VP_DESCRIBE(VPSequenceHologramProjection, VPSequenceBigCoroutine) {
  VP_FIELDS(sequenceAnimationRoot, sequenceConversation);
  VP_OPERATIONS(EarlyOutCleanup);
}

// The area calls this as it wakes. With no area, parent stays null and the projection skips the
// start event and the area's conversation.
void VPSequenceHologramProjection::Init(Ref<RecorderSequenceArea> area) {
  parent = area;
  director = FindInChildren<TimelinePlayer>(Search::IncludeInactive);
}

Ref<VPScriptedSequence> VPSequenceHologramProjection::ExecuteSequenceStart() {
  GlobalCoroutineContainer::AddThread(C_Enable(), this);
  return VPSequenceBigCoroutine::ExecuteSequenceStart();
}

// Serves both the start and a resume, so the area's OnSequenceStart is raised again when a paused
// projection goes on.
Routine VPSequenceHologramProjection::C_Enable() {
  if (parent) parent->OnSequenceStart.Raise();
  if (sequenceAnimationRoot) sequenceAnimationRoot->SetActive(true);
  co_yield Wait::NextFrame();
}

Routine VPSequenceHologramProjection::C_Disable() {
  if (sequenceAnimationRoot) sequenceAnimationRoot->SetActive(false);
  co_yield Wait::NextFrame();
}

// Inactive children count too, so NPCs under a scene that is still switched off get their
// identities.
void VPSequenceHologramProjection::SetChildIdentities(bool registered) const {
  for (const Ref<VPNpc>& npc : FindAllInChildren<VPNpc>(Search::IncludeInactive)) {
    if (registered) {
      npc->RegisterIdent(false);
    } else {
      npc->DeregisterIdent();
    }
  }
}

Routine VPSequenceHologramProjection::SequenceBody() {
  // The area's opening conversation must not talk over the recording.
  if (parent && parent->GetEnterConversation()) parent->GetEnterConversation()->Stop();
  SetChildIdentities(true);
  // Looked up again, so a projection on which Init was never called still finds its timeline.
  director = FindInChildren<TimelinePlayer>(Search::IncludeInactive);
  if (director) {
    co_yield Wait::NextFrame();
    co_yield Wait::NextFrame();
    // Polls the time instead of waiting for an end event. For a 20-second timeline the loop goes
    // on at 19.5, with 0.5 left, and ends at 19.95, with 0.05 left.
    while (director->GetDuration() - director->GetTime() > kTimelineEndSlack) {
      co_yield Wait::NextFrame();
    }
  } else if (sequenceConversation) {
    sequenceConvoInstance = sequenceConversation->Play(this);
    if (sequenceConvoInstance) co_yield sequenceConvoInstance->playbackCoroutine;
  }
  MarkFinished();
  SetChildIdentities(false);
  co_yield Run(C_Disable());
}

// A pause hides the scene and holds the conversation; a resume reverses both, unless the
// projection has already finished, so a played hologram does not come back.
void VPSequenceHologramProjection::SetPaused(bool isPaused) {
  VPSequenceBigCoroutine::SetPaused(isPaused);
  if (isPaused) {
    if (sequenceConvoInstance) sequenceConvoInstance->SetPaused(true);
    GlobalCoroutineContainer::AddThread(C_Disable(), this);
  } else if (playbackState != PlaybackState::FinishedSuccess) {
    if (sequenceConvoInstance) sequenceConvoInstance->SetPaused(false);
    GlobalCoroutineContainer::AddThread(C_Enable(), this);
  }
}

void VPSequenceHologramProjection::EarlyOutCleanup() { MarkFinished(); }

void VPSequenceHologramProjection::WhenDisabled() {
  // Disabling a projection that is neither playing nor paused does not count it as finished.
  if (IsPlayingOrPaused()) MarkFinished();
}

void VPSequenceHologramProjection::CleanUpSequence() {
  if (sequenceConvoInstance && sequenceConvoInstance->IsActive()) sequenceConvoInstance->Stop();
  VPSequenceBigCoroutine::CleanUpSequence();
}

// --- The bathroom ---

const VPCustomDialogueActionHandle VPSequenceBathroomProjection::cda_KeyFlush(
    "Key_Flush", "Plays a Flush SOund");
const VPCustomDialogueActionHandle VPSequenceBathroomProjection::cda_HamFlush(
    "ham_Flush", "Plays a Flush SOund");

VP_DESCRIBE(VPSequenceBathroomProjection, VPSequenceHologramProjection) {
  VP_FIELDS(flushSFX, flushEmitter);
  VP_OPERATIONS(PlayFlushSound);
}

Ref<VPScriptedSequence> VPSequenceBathroomProjection::ExecuteSequenceStart() {
  // Both flushes are subscribed before the base starts the sequence, so one in the very first line
  // is heard too.
  for (const VPCustomDialogueActionHandle* flush : {&cda_KeyFlush, &cda_HamFlush}) {
    dgSubscriptions.AddGlobalSubscription(*flush, false,
                                          [this](const VPDialogueAction&) { PlayFlushSound(); });
  }
  return VPSequenceHologramProjection::ExecuteSequenceStart();
}

void VPSequenceBathroomProjection::PlayFlushSound() {
  GlobalCoroutineContainer::AddThread(C_Flush(), this);
}

Routine VPSequenceBathroomProjection::C_Flush() {
  if (flushSFX) flushSFX->PlayEvent(flushEmitter ? flushEmitter : GetTransform());
  co_return;
}

// --- The area ---

VP_DESCRIBE(RecorderSequenceArea, Component) {
  VP_FIELDS(areaBounds, recorder, sequence, dissolveController, onEnterConversation, encounterGroup,
            OnSequenceStart);
  VP_OPERATIONS(OnPlayerEnter, OnPlayerExit, OnEnemiesDefeated, OnExterioControll, GlitchRecorderIn,
                GlitchRecorderOut);
}

void RecorderSequenceArea::WhenWoken() {
  if (sequence) sequence->Init(this);
}

void RecorderSequenceArea::OnPlayerEnter() {
  if (const Ref<MechLocomotion> locomotion = Locomotion()) {
    locomotion->onExteriorControll.Add(*this, &RecorderSequenceArea::OnExterioControll);
  }
  GlitchRecorderIn();
  // The flag is set on the first entry and not cleared on exit, so coming back does not replay the
  // conversation.
  if (!hasPlayedOnEnterConversation) {
    hasPlayedOnEnterConversation = true;
    if (onEnterConversation) onEnterInstance = onEnterConversation->Play(this);
  }
  // With no enemies, or with the group beaten on an earlier visit, the recorder goes straight on
  // as if they had just been defeated.
  if (encounterGroup && !encounterGroup->isDefeated) {
    encounterGroup->EnableAndSpawn();
    encounterGroup->AggroAll();
    encounterGroup->onDefeated.Add(*this, &RecorderSequenceArea::OnEnemiesDefeated);
    encounterGroup->onMostlyDefeated.Add(*this, &RecorderSequenceArea::OnEnemiesDefeated);
    if (recorder) recorder->SetState(VPRecorderNpc::State::HidingFromEnemies);
  } else {
    OnEnemiesDefeated();
  }
}

void RecorderSequenceArea::GlitchRecorderIn() {
  if (!recorder) return;
  recorder->SetSequence(sequence);
  if (dissolveController) dissolveController->DissolveIn();
  recorder->OnGlitchIn();
  recorder->RegisterIdent(false);
}

void RecorderSequenceArea::OnEnemiesDefeated() {
  GlobalCoroutineContainer::AddThread(C_SendToSpotAfterConversation(), this);
  if (encounterGroup) encounterGroup->onMostlyDefeated.RemoveAll(*this);
}

// Waits for the opening conversation frame by frame; with none, or one that has ended, the
// recorder moves right away.
Routine RecorderSequenceArea::C_SendToSpotAfterConversation() {
  while (onEnterInstance && onEnterInstance->IsActive()) co_yield Wait::NextFrame();
  if (recorder) recorder->SetState(VPRecorderNpc::State::MovingToProjectionSpot);
}

void RecorderSequenceArea::DetachPlug() const {
  const Ref<PunchOutlet> outlet = recorder ? recorder->GetOutlet() : nullptr;
  if (outlet && outlet->plugAttached) outlet->DetachPlug();
}

void RecorderSequenceArea::GlitchRecorderOut() {
  DetachPlug();
  // Runs before the recorder check, so the projection is ended even in an area without a recorder.
  if (sequence) sequence->EarlyOutCleanup();
  if (!recorder) return;
  if (recorder->dialogueSource) recorder->dialogueSource->StopAndRemoveAllDialogueFromQueue();
  if (dissolveController) dissolveController->DissolveOut();
  recorder->OnGlitchOut();
}

// OnPlayerEnter adds these handlers on each visit while the group is undefeated, so they are taken
// off when a visit ends.
void RecorderSequenceArea::UnsubscribeGroup() {
  if (!encounterGroup) return;
  encounterGroup->onDefeated.RemoveAll(*this);
  encounterGroup->onMostlyDefeated.RemoveAll(*this);
}

void RecorderSequenceArea::OnPlayerExit() {
  GlitchRecorderOut();
  UnsubscribeGroup();
}

void RecorderSequenceArea::OnExterioControll() {
  if (onEnterInstance && onEnterInstance->IsPlaying()) onEnterInstance->Stop();
  DetachPlug();
  GlitchRecorderOut();
  UnsubscribeGroup();
  if (const Ref<MechLocomotion> locomotion = Locomotion()) {
    locomotion->onExteriorControll.RemoveAll(*this);
  }
}

}  // namespace vp
