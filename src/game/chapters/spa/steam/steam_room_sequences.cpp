/*
 * Runs the spa's steam-room talk, the fissure room's opening and a one-frame marker sequence. The
 * steam-room talk keeps a single routine and a single beat instance, and a new conversation first
 * cuts whatever of the two is still running. The fissure sequence does its work in its own body
 * and polls a flag that a trigger sets from outside.
 */
#include "game/chapters/spa/steam/steam_room_sequences.h"

#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/spa/hub/spa_level_controller.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/npc/body/vp_npc.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/scenes/vp_scene_root.h"

namespace vp {

VP_DESCRIBE(SteamRoomSequences, VPScriptedSequence) {
  VP_FIELDS(cb_HSWW_SteamRoom1, cb_HSWW_SteamRoom2, cb_HSWW_PoolSequence);
  VP_OPERATIONS(StartSteamroomSequence2, StartPoolSequence, EndSteamRoomSequences);
}

VP_DESCRIBE(SteamFissureSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(music, openingConversation, encouragingBarks);
  VP_OPERATIONS(TryStartFissureSequence, EndSequence);
}

VP_DESCRIBE(RaiseSteamSequence, VPSequenceBigCoroutine) { VP_FIELDS(risingSteamConversation); }

namespace {

constexpr float kFissureMusicFade = 0.2f;  // seconds

// Accepts an empty NPC or one without a dialogue source, so callers need not check whether a
// speaker is present.
void ClearQueueOf(const Ref<VPNpc>& npc) {
  if (npc && npc->dialogueSource) npc->dialogueSource->StopAndRemoveAllDialogueFromQueue();
}

}  // namespace

// --- The steam rooms and the pool ---

Ref<VPScriptedSequence> SteamRoomSequences::ExecuteSequenceStart() {
  // The first conversation runs as a routine of its own, which lets the later triggers replace it
  // without restarting the sequence.
  conversationRoutine =
      GlobalCoroutineContainer::AddThread(C_PlayConversation(cb_HSWW_SteamRoom1), this);
  return VPScriptedSequence::ExecuteSequenceStart();
}

// Stays alive for as long as its beat is active, so a running conversationRoutine means that a
// conversation is still going on. An unset beat ends only this routine, and the sequence itself
// plays on.
Routine SteamRoomSequences::C_PlayConversation(Ref<VPConversationBeatData> beat) {
  if (!beat) {
    Log::Warning("{}: a steam-room conversation is not set", GetSceneObject()->GetPath());
    co_return;
  }
  // Kept in a member because the beat is stopped from outside this routine, by DoSteamRoomSequence
  // or MarkFinished.
  _currentSteamRoomSequence = beat->Play(this);
  while (_currentSteamRoomSequence && _currentSteamRoomSequence->IsActive()) {
    co_yield Wait::NextFrame();
  }
}

void SteamRoomSequences::ClearSpeakerQueues() {
  if (const Ref<SpaLevelController> spa = SpaLevelController::i) {
    ClearQueueOf(spa->rezovudovASMR);
    ClearQueueOf(spa->daverud);
  }
}

void SteamRoomSequences::StartSteamroomSequence2() {
  DoSteamRoomSequence(cb_HSWW_SteamRoom2, false);
}

void SteamRoomSequences::StartPoolSequence() { DoSteamRoomSequence(cb_HSWW_PoolSequence, true); }

void SteamRoomSequences::DoSteamRoomSequence(Ref<VPConversationBeatData> beat,
                                             bool /*isLastSequence*/) {
  // When the previous conversation has already ended there is nothing to cut, and the speakers'
  // queues are left alone.
  if (ZoExtensions::IsNonNullAndRunningOrPaused(conversationRoutine)) {
    // Stopping the routine only ends the waiting, so the beat has to be stopped as well. The
    // queues are emptied before the new conversation starts, or lines still waiting there could
    // mix with it.
    conversationRoutine.Stop();
    if (_currentSteamRoomSequence) _currentSteamRoomSequence->Stop();
    ClearSpeakerQueues();
  }
  conversationRoutine = GlobalCoroutineContainer::AddThread(C_PlayConversation(beat), this);
}

void SteamRoomSequences::MarkFinished() {
  // May come at any moment, also when no conversation is playing, hence the checks before each
  // stop. The base class marks the end only after the talk is silenced.
  conversationRoutine.StopIfActive();
  if (_currentSteamRoomSequence && _currentSteamRoomSequence->IsActive()) {
    _currentSteamRoomSequence->Stop();
  }
  ClearSpeakerQueues();
  VPScriptedSequence::MarkFinished();
}

// --- The fissure room ---

void SteamFissureSequence::TryStartFissureSequence() {
  const Ref<VPSceneRoot> root = VPSceneManager::SceneRootFromGameObj(*GetSceneObject());
  const float loadedAt = root ? root->lastActivatedTimestamp : -1.0f;
  // A missing root gives -1 and counts as not loaded. For a scene activated at 10.0, a request at
  // 10.8 or at exactly 11.0 is dropped, and one at 11.2 goes through.
  if (loadedAt < 0.0f || Time::Now() - loadedAt <= k_settleTime) return;
  OvelEventTryStartSequence();
}

Routine SteamFissureSequence::SequenceBody() {
  if (const Ref<VPMusicManager> musicManager = VPMusicManager::Find(); musicManager && music) {
    musicManager->PlayMusic(music, kFissureMusicFade);
  }
  if (encouragingBarks) encouragingBarkInstance = encouragingBarks->MakeInstance();
  co_yield Wait::NextFrame();
  if (!openingConversation) {
    Log::Warning("{}: openingConversation is not set", GetSceneObject()->GetPath());
    co_return;
  }
  const BeatInstancePtr opening = openingConversation->Play(this);
  while (opening->IsActive()) {
    // EndSequence only sets a flag, which takes effect here. A request made before the
    // conversation began therefore cuts it on the first pass.
    if (endSequence) opening->Stop();
    co_yield Wait::NextFrame();
  }
}

// --- The rising steam ---

Routine RaiseSteamSequence::SequenceBody() { co_yield Wait::NextFrame(); }

}  // namespace vp
