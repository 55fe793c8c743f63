/*
 * Times how long the player has been in or out of the battery room, and drives the door locks and
 * the teleport back from those two timers. KeepPlayerInsideBatteryRoom merely sets a flag;
 * EveryFrame acts on it at its next update. The headset methods stand apart from that loop: they
 * place, show and attach the first headset, and share the handle of its drip effect.
 */
#include "game/chapters/interior/interior_sequence_battery_room_controller.h"

#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/interior/interior_quest_manager.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/player/vp_player.h"
#include "game/objects/doors/vp_door.h"
#include "game/objects/object/vp_object.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/story/scheduler/interior_sequence_scheduler.h"
#include "game/vehicles/wearable/vp_headset.h"

namespace vp {
namespace {

constexpr Color kDripColour{1.0f, 0.8f, 0.6f, 1.0f};

}  // namespace

VP_DESCRIBE(InteriorSequenceBatteryRoomController, Component) {
  VP_FIELDS(batteryRoomDoors, firstHeadset, doorLockParticleEffects, lockAudioEvent,
            unlockAudioEvent, zozivoChurnAudioEvent, playerTeleportTarget, vacuumHologram,
            npcMoveTargetZodidaBatteryRoom, npcTeleportTargetZodidaBatteryRoomOutsideEntrance,
            headsetMoveTarget, zodidaGoo);
  VP_OPERATIONS(KeepPlayerInsideBatteryRoom, ForceMovePlayerToBatteryRoom, SetFirstHeadsetVisible,
                SetFirstHeadsetInteractable, PlayZozivoChurnSound);
  VP_READOUT("isLocked", self.IsLocked());
}

// Without a room manager, a mech or a current room the player counts as outside. The check on
// currentInsideRoom keeps a null room from matching a null BatteryRoom.
bool InteriorSequenceBatteryRoomController::PlayerInBatteryRoom() const {
  const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance();
  return rooms && VPPlayerGlobals::Mech && rooms->currentInsideRoom &&
         rooms->currentInsideRoom == VPPlayerGlobals::Mech->BatteryRoom;
}

bool InteriorSequenceBatteryRoomController::PlayerHasBeenInsideBatteryRoomForShortPeriod() const {
  return timePlayerHasBeenInsideBatteryRoom >
         TIME_PLAYER_IN_BATTERY_ROOM_TO_COUNT_AS_BEING_INSIDE_BATTERY_ROOM;
}

bool InteriorSequenceBatteryRoomController::PlayerHasBeenOutsideBatteryRoomForShortPeriod() const {
  return timePlayerHasBeenOutsideBatteryRoom >
         TIME_PLAYER_IN_BATTERY_ROOM_TO_COUNT_AS_BEING_OUTSIDE_BATTERY_ROOM;
}

// A missing scheduler reads as no beat playing, which holds back the teleport but not the door
// locks.
bool InteriorSequenceBatteryRoomController::ZozivoSequenceIsPlayingFailsafe() const {
  const auto scheduler = InteriorSequenceScheduler::Find();
  return scheduler && scheduler->IsZozivoSequencePlaying();
}

// With the flag set, the doors lock once the inside timer passes 1 second. Stepping out zeroes
// that timer, so they unlock in the same frame. After more than 3 seconds outside, and while a
// beat plays, the player is moved back; the move does not touch the timer, so it repeats each
// frame until the room manager reports the battery room.
void InteriorSequenceBatteryRoomController::EveryFrame() {
  CountTimeInAndOut();
  if (shouldKeepPlayerIn && PlayerHasBeenInsideBatteryRoomForShortPeriod()) {
    if (!isLocked) SetLocked(true);
  } else if (isLocked) {
    SetLocked(false);
  }
  if (shouldKeepPlayerIn && PlayerHasBeenOutsideBatteryRoomForShortPeriod() &&
      ZozivoSequenceIsPlayingFailsafe()) {
    ForceMovePlayerToBatteryRoom();
  }
}

// One timer grows while the other is held at zero, so a single frame on the other side restarts
// the count: after 0.9 seconds inside and one frame out, the full second is needed again.
void InteriorSequenceBatteryRoomController::CountTimeInAndOut() {
  if (PlayerInBatteryRoom()) {
    timePlayerHasBeenInsideBatteryRoom += Time::Delta();
    timePlayerHasBeenOutsideBatteryRoom = 0.0f;
  } else {
    timePlayerHasBeenOutsideBatteryRoom += Time::Delta();
    timePlayerHasBeenInsideBatteryRoom = 0.0f;
  }
}

void InteriorSequenceBatteryRoomController::SetLocked(bool locked) {
  if (locked) {
    Log::Info("Battery Room doors visibly and audibly lock");
  } else {
    Log::Info("Battery Room doors visibly and audibly unlock");
  }
  // EveryFrame calls this when the lock state has to change, so sound and particles play once per
  // change, for unlocking too. A null sound is skipped, but doors and effects are used unchecked.
  isLocked = locked;
  for (const Ref<VPDoor>& door : batteryRoomDoors) door->SetLocked(locked);
  for (const Ref<ParticleSystem>& effect : doorLockParticleEffects) effect->Play();
  const Ref<VPAudioEvent> sound = locked ? lockAudioEvent : unlockAudioEvent;
  if (sound) sound->PlayEvent(GetTransform());
}

void InteriorSequenceBatteryRoomController::ForceMovePlayerToBatteryRoom() {
  const Ref<VPPlayer> player = VPPlayerGlobals::I ? VPPlayerGlobals::I->player : nullptr;
  if (!player) return;
  const Ref<Transform> root = player->playerRoot;
  // Turn first, then move: the head offset below is read with the rig already facing its new way.
  // With the target at x = 5 and the head 0.3 off the rig's origin, the rig goes to x = 4.7.
  root->SetRotation(playerTeleportTarget->GetRotation());
  // The rig moves so that the tracked head, not the middle of the play area, lands on the target.
  root->SetPosition(playerTeleportTarget->GetPosition() - player->GetHorizontalHeadOffset());
}

void InteriorSequenceBatteryRoomController::SetFirstVPHeadsetScene(const VPScene& scene) {
  firstHeadset->SetTargetScene(scene);
}

void InteriorSequenceBatteryRoomController::SetFirstHeadsetVisible(bool visible) {
  firstHeadset->Initialize();
  if (const Ref<InteriorQuestManager> quests = InteriorQuestManager::Instance) {
    firstHeadset->GetTransform()->SetParent(quests->GetTransform());
  }
  firstHeadset->GetSceneObject()->SetActive(visible);
  if (visible) {
    firstHeadset->StartSceneLoad();
    particleFxInstance = VPParticleManager::PlayParticle(
        this, ParticleTypes::SmallerDrips, firstHeadset->GetTransform(), VPSpaces::MechInterior,
        1.0f, 1.0f, kDripColour);
  } else {
    // The exchange empties the member as the handle is handed over, so hiding twice does not pass
    // the same effect again.
    VPParticleManager::StopParticle(std::exchange(particleFxInstance, nullptr));
  }
}

void InteriorSequenceBatteryRoomController::SetFirstHeadsetInteractable(bool interactable) {
  firstHeadset->GetBaseObjSafe()->ungrabbable = !interactable;
}

Routine InteriorSequenceBatteryRoomController::ForceHeadsetOn() {
  co_yield GlobalCoroutineContainer::AddThread(firstHeadset->ForceAttachToFace(), this);
}

void InteriorSequenceBatteryRoomController::PlayZozivoChurnSound() {
  zozivoChurnAudioEvent->PlayEvent(GetTransform());
}

}  // namespace vp
