/*
 * Keeps the volume of a prison room's dialogue in step with where the player is, and ends that
 * link when the player leaves. The loudness controller remembers the latest line of each room
 * character, so that a volume change reaches lines already playing, and gives new lines the
 * current volume as they start. The transition controller takes over that volume once its trigger
 * is entered, lowers it along a path, and at the path's end unsubscribes the room.
 */
#include "game/chapters/endgame/prison/board_prison_room_audio.h"

#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/core/components/contacts/data_body_collision_trigger.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/npc/body/vp_npc.h"
#include "game/render/camera/vp_camera_access.h"

namespace vp {

VP_DESCRIBE(BoardPrisonDialogueLoudnessController, Component) {
  VP_FIELDS(playerCollisionTriggers, RoomNPCs, _obscuredVolume);
  VP_OPERATIONS(SetRoomVolume, SetToDefaultVolume, PlayerEnterTrigger, PlayerExitTrigger,
                UnsubscribeRoom);
  VP_READOUT("currentRoomVol", self.currentRoomVol);
}

void BoardPrisonDialogueLoudnessController::WhenStarted() {
  for (const Ref<VPNpc>& npc : RoomNPCs) {
    // A character without a dialogue source gets no entry, so the loops below only meet characters
    // that can speak.
    if (!npc || !npc->dialogueSource) continue;
    npcEmitterDict[npc] = nullptr;
    npc->dialogueSource->onSpeak.Add(*this,
                                     &BoardPrisonDialogueLoudnessController::RoomNPCHasSpoken);
  }
  for (const Ref<DataBodyCollisionTrigger>& trigger : playerCollisionTriggers) {
    if (!trigger) continue;
    trigger->OnPlayerEnter.Add(*this, &BoardPrisonDialogueLoudnessController::PlayerEnterTrigger);
    trigger->OnPlayerExit.Add(*this, &BoardPrisonDialogueLoudnessController::PlayerExitTrigger);
  }
}

void BoardPrisonDialogueLoudnessController::SetLineVolume(const DialogueInstancePtr& line,
                                                          float volume) {
  // A finished line is left alone; an interrupted one still counts, since it may be heard again.
  if (!line || !line->IsPlayingOrInterrupted()) return;
  if (const Ref<VPAudio::VPAudioEmitter> emitter = line->GetEmitter()) {
    emitter->GetBackingData().volume = volume;
  }
}

void BoardPrisonDialogueLoudnessController::SetRoomVolume(float volume) {
  // Stored even when no line is playing, because RoomNPCHasSpoken applies it to the next one.
  currentRoomVol = volume;
  for (const auto& [npc, line] : npcEmitterDict) SetLineVolume(line, volume);
}

void BoardPrisonDialogueLoudnessController::RoomNPCHasSpoken(DialogueInstancePtr instance) {
  if (!instance) return;
  for (auto& [npc, line] : npcEmitterDict) {
    // A new line replaces the character's previous one, which later volume changes then no longer
    // reach.
    if (npc && npc->dialogueSource == instance->owner) line = instance;
  }
  if (const Ref<VPAudio::VPAudioEmitter> emitter = instance->GetEmitter()) {
    emitter->GetBackingData().volume = currentRoomVol;
  }
}

void BoardPrisonDialogueLoudnessController::UnsubscribeRoom() {
  for (const auto& [npc, line] : npcEmitterDict) {
    if (npc && npc->dialogueSource) npc->dialogueSource->onSpeak.RemoveAll(*this);
  }
  // With the entries gone, a later SetRoomVolume still records the volume but touches no line.
  npcEmitterDict.clear();
}

VP_DESCRIBE(BoardPrisonRoomTransitionController, Component) {
  VP_FIELDS(RoomLoudnessController, OnLeftCurrentRoom, StartTransitionTrigger, StartFadeTransform,
            EndFadeTransform);
  VP_OPERATIONS(StartFadingOut);
  VP_READOUT("fadingOut", self.fadingOut);
  VP_READOUT("hasFadedOut", self.hasFadedOut);
}

void BoardPrisonRoomTransitionController::WhenStarted() {
  if (StartTransitionTrigger) {
    StartTransitionTrigger->OnPlayerEnter.Add(*this,
                                              &BoardPrisonRoomTransitionController::StartFadingOut);
  }
  if (StartFadeTransform && EndFadeTransform) {
    // Measured once, at the start; EveryFrame reads the start point anew but keeps this direction
    // and length.
    fadeOutDirVec = EndFadeTransform->GetPosition() - StartFadeTransform->GetPosition();
  }
}

void BoardPrisonRoomTransitionController::StartFadingOut() {
  // A completed fade can't be started again.
  if (hasFadedOut) return;
  if (StartTransitionTrigger) StartTransitionTrigger->OnPlayerEnter.RemoveAll(*this);
  fadingOut = true;
}

void BoardPrisonRoomTransitionController::EveryFrame() {
  if (!fadingOut || !StartFadeTransform) return;
  const Ref<Transform> head = VPCameraAccess::Get().GetDataBodyHeadTransform();
  const float lengthSquared = fadeOutDirVec.LengthSquared();
  if (!head || lengthSquared <= 0.0f) return;
  // Projects the head onto the path, so sideways steps don't count. With a path from (0,0,0) to
  // (4,0,0) and the head at (1,0,2), t is 4 / 16 = 0.25. The check above keeps a path of no length
  // out of this division.
  const float t = Math::Clamp01(
      Dot(fadeOutDirVec, head->GetPosition() - StartFadeTransform->GetPosition()) / lengthSquared);
  if (RoomLoudnessController) {
    // The fade begins at the muffled volume, not at full: with 0.75 and t at 0.25 the room plays
    // at 0.5625. Until t reaches 1, walking back raises it again.
    RoomLoudnessController->SetRoomVolume((1.0f - t) * RoomLoudnessController->_obscuredVolume);
  }
  if (t < 1.0f) return;
  // Set before the event, so that its handlers already see the fade as done. The room is released
  // last, after its lines have been set to zero.
  hasFadedOut = true;
  OnLeftCurrentRoom.Raise();
  fadingOut = false;
  if (RoomLoudnessController) RoomLoudnessController->UnsubscribeRoom();
}

VP_DESCRIBE(WaterDripTrigger, Component) {}

}  // namespace vp
