/*
 * Adjusts the roommates' voices each frame, in two passes over their dialogue sources. The first
 * sets how positional they sound, from where the player is and whether the mech is being driven;
 * the second sets the distances over which they fall off, from whether the speaker shares the
 * player's room. Both write into the sources' event data and can also reach the emitter of a line
 * that is already playing. The authored distances are recorded once at start, and later passes
 * work from those.
 */
#include "game/npc/roommates/roommate_dialogue_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/cockpit/mech_control_center.h"
#include "game/npc/body/vp_npc.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/rooms/vp_room.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {
namespace {

Ref<VPAudio::VPAudioEmitter> CurrentEmitter(const VPDialogueSource& source) {
  const DialogueInstancePtr line = source.GetCurrentPlayBackInstance();
  return line ? line->GetEmitter() : nullptr;
}

bool IsInPlayersRoom(const VPDialogueSource& source) {
  return source.IsActiveAndEnabled() && source.ownerNpc &&
         source.ownerNpc->GetCurrentRoom() == VPRoomManager::GetInstance()->currentInsideRoom;
}

}  // namespace

VP_DESCRIBE(RoommateDialogueManager, Component) {
  VP_FIELDS(roommateDialogueSources, defaultSpatialization, controlAreaSpatialization,
            posessionSpatialization);
}

void RoommateDialogueManager::WhenStarted() {
  for (Ref<VPDialogueSource> source : roommateDialogueSources) {
    source->Init();
    // Read before the first frame overwrites this same data. Scaling the live value instead would
    // compound: an authored 1 would become 2, then 4, then 8.
    const VPAudio::VPAudioData& authored = source->backingEvent->GetData();
    baseMinFalloffValuesDict[source] = authored.minDistance;
    baseMaxFalloffValuesDict[source] = authored.maxDistance;
  }
}

void RoommateDialogueManager::EveryFrame() {
  SetAllRoommateDialogueSpatialization(ChooseSpatialization());
  SetDynamicSpatializationSettings();
}

float RoommateDialogueManager::ChooseSpatialization() const {
  // Driving the mech wins over standing in the control area.
  if (VPGlobals::GetBodyMode() == BodyMode::Mech) return posessionSpatialization;
  return MechControlCenter::IsPlayerInControlArea ? controlAreaSpatialization
                                                  : defaultSpatialization;
}

void RoommateDialogueManager::SetAllRoommateDialogueSpatialization(float s) {
  for (Ref<VPDialogueSource> source : roommateDialogueSources) {
    if (!source->IsActiveAndEnabled()) continue;
    VPAudio::VPAudioData& data = source->backingEvent->GetData();
    data.spatialBlend = s;
    if (data.clipData) data.clipData->spatialBlend = s;
    if (const auto emitter = CurrentEmitter(*source)) emitter->spatialAudioSource->spatialBlend = s;
  }
}

void RoommateDialogueManager::SetDynamicSpatializationSettings() {
  for (Ref<VPDialogueSource> source : roommateDialogueSources) {
    // Throws for a source that was not in the list at start.
    const float baseMin = baseMinFalloffValuesDict.at(source);
    const float baseMax = baseMaxFalloffValuesDict.at(source);
    const bool isNear = IsInPlayersRoom(*source);

    VPAudio::VPAudioData& data = source->backingEvent->GetData();
    // Written in both cases, so that a speaker who leaves the room gets the authored minimum back.
    data.minDistance = isNear ? baseMin * minFalloffMult : baseMin;
    data.maxDistance = baseMax;
    if (const auto emitter = isNear ? CurrentEmitter(*source) : nullptr) {
      emitter->GetBackingData().minDistance = baseMin * minFalloffMult;
      emitter->GetBackingData().maxDistance = baseMax * maxFalloffMult;
    }
  }
}

}  // namespace vp
