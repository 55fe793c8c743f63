/*
 * Forwards events wired in data to the scene, dialogue, room and music services. The asset keeps
 * no state but a static reference to itself, and looks its targets up at the time of each call.
 * Both kinds of reset pass through one helper, which drops them while the wipe is animating. A
 * line of dialogue is routed by the character stored in its data, so the event need not name a
 * speaker.
 */
#include "game/dialogue/vp_global_event_router.h"

#include "engine/content/content.h"
#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/spawn/vp_spawn_point.h"
#include "game/npc/body/vp_npc.h"
#include "game/render/reset/reset_fx_controller.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/rooms/vp_room.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/scenes/vp_scene_root_settings.h"

namespace vp {
namespace {

constexpr float kCombatMusicFade = 4.0f;  // seconds

// Without globals or a wipe controller there is nothing to wait for, and the reset goes ahead.
void ResetUnlessWiping(bool isHardReset) {
  const Ref<ResetFXController> wipe = VPGlobals::I ? VPGlobals::I->resetFXController : nullptr;
  if (wipe && wipe->IsAnimating()) return;
  VPSceneManager::ResetScene(isHardReset);
}

}  // namespace

VP_DESCRIBE(VPGlobalEventRouter, Asset) {
  VP_OPERATIONS(ResetScene, Respawn, SetCheckpoint, PlayDialogue, SetOverrideOutsideRoom,
                SetOverrideInsideRoom, ClearOutsideRoomOverride, ClearInsideRoomOverride,
                StopCombatMusic);
}

Ref<VPGlobalEventRouter> VPGlobalEventRouter::Instance() {
  if (!instance) instance = Content::Load<VPGlobalEventRouter>("VPGlobalEventRouter");
  return instance;
}

// However the asset comes to be loaded, it registers itself here, so Instance need not load it
// again.
void VPGlobalEventRouter::WhenLoaded() { instance = this; }

void VPGlobalEventRouter::ResetScene() { ResetUnlessWiping(true); }

void VPGlobalEventRouter::Respawn() { ResetUnlessWiping(VPSceneRootSettings::IsHardReset); }

void VPGlobalEventRouter::SetCheckpoint(Ref<VPSpawnPoint> newCheckpoint) {
  VPSceneManager::SetCheckpoint(newCheckpoint, false);
}

void VPGlobalEventRouter::PlayDialogue(Ref<VPDialogueData> dialogueEvent) {
  Ref<VPNpc> npc;
  if (!VPDirectory::GetReference(dialogueEvent->character, npc)) {
    Log::Warning("Couldn't find NPC for character {0}!", dialogueEvent->character);
    return;
  }
  // The handle is dropped because nothing here waits for the line. Passing false keeps the queue,
  // so a line that was cut starts again afterwards.
  npc->dialogueSource->PlayAndAwaitDialogue(dialogueEvent, false);
  Log::Info("Dialogue should be playing on character {}!", npc->GetName());
}

void VPGlobalEventRouter::SetOverrideOutsideRoom(Ref<VPRoom> room) {
  if (const auto rooms = VPRoomManager::GetInstance()) rooms->overrideOutsideRoom = room;
}

void VPGlobalEventRouter::SetOverrideInsideRoom(Ref<VPRoom> room) {
  if (const auto rooms = VPRoomManager::GetInstance()) rooms->overrideInsideRoom = room;
}

void VPGlobalEventRouter::StopCombatMusic() {
  if (VPGlobals::I && VPGlobals::I->musicManager) {
    // The null checks above cover events that fire while the globals or the music manager do not
    // exist.
    VPGlobals::I->musicManager->StopAllCombatMusic(kCombatMusicFade, false);
  }
}

}  // namespace vp
