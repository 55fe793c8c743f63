/*
 * Leads the player through a chain of rooms, with `curRoom` naming the room whose entry counts.
 * `EnterRoom` ignores any other room and stages the talk, the blob and the locked door behind the
 * player; `OpenRoom` opens the way out and moves `curRoom` on. `C_RoomLoop` calls `OpenRoom` once
 * the bag is full enough in the first room, and `PlayerDefeatSlime` calls it when the blob is
 * destroyed. `fightingSlime` links the two halves: spawning sets it, defeat or a reset clears it,
 * and `C_Fight` keeps reminding while it holds.
 */
#include "game/chapters/spa/lockers/locker_room_sequence.h"

#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/chapters/spa/hub/spa_level_controller.h"
#include "game/chapters/spa/lockers/locker_room_controller.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/barks/vp_hurry_up.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/enemies/robots/spa/blob_enemy.h"
#include "game/enemies/robots/spa/locker_larvae_sequence.h"
#include "game/mech/hub/vp_mech.h"
#include "game/npc/body/vp_npc.h"
#include "game/objects/doors/locker_room_door.h"
#include "game/rooms/splines/bezier_spline.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/tools/shop_vac/shop_vac_tool.h"

namespace vp {

using LockerRoom = LockerRoomSequence::LockerRoom;

VP_DESCRIBE(LockerRoomSequence, Component) {
  VP_FIELDS(controller, blobScript, sweatSplines, lockerDoors, larvaeSequence, showerEntranceDoor);
  VP_FIELDS(lockerConvoData, loungeConvoData, daverudSeeSweat, daverudFightComplain,
            daverudYesFriends, roomASMR1, roomASMR2, roomASMR3);
  VP_FIELDS(vacuumRefillBark, openLockerBark, defeatBlobBarks, playerShockedBarks, fightHurryUp);
  VP_OPERATIONS(StartLoop, SweatSpawn, PlayerGotShocked, OpenRoom, DoReset);
  VP_OPERATION_AS("EnterRoom",
                  [](LockerRoomSequence& self, LockerRoom room) { self.EnterRoom(room); });
  VP_READOUT("curRoom", EnumName(self.GetCurRoom()));
  VP_READOUT("inSequence", self.IsInSequence());
  VP_READOUT("fightingSlime", self.IsFightingSlime());
  VP_READOUT("reachedDerud", self.HasReachedDerud());
}

namespace {

/// The bag must hold more than this before the first room opens.
constexpr size_t kBagObjectsToOpen = 9;

Ref<VPNpc> RezovudovASMR() {
  return SpaLevelController::i ? SpaLevelController::i->rezovudovASMR : nullptr;
}

}  // namespace

void LockerRoomSequence::WhenStarted() {
  VPSceneManager::AddResettable(Ref<IResettable>(this));
  Ref<VPNpc> found;
  VPDirectory::GetReference(NpcIdentity::Daverud, found);
  daverud = found;
  // Destroying the blob is what opens the next room, through this subscription.
  if (blobScript) blobScript->OnBlobDestroyed.Add(*this, &LockerRoomSequence::PlayerDefeatSlime);
  if (fightHurryUp) fightReminder = fightHurryUp->MakeInstance();
}

// --- Speaking ---

void LockerRoomSequence::Say(const Ref<VPNpc>& speaker, Ref<VPDialogueData> line) {
  if (speaker && speaker->dialogueSource && line) {
    speaker->dialogueSource->PlayDialogueImmediately(line);
  }
}

void LockerRoomSequence::Bark(const BarkInstancePtr& bark) {
  if (bark) bark->TryInterrupt();
}

void LockerRoomSequence::SilenceDaverud() {
  if (!daverud || !daverud->dialogueSource) return;
  daverud->dialogueSource->StopCurrent();
  // Stopping the current line alone would leave the queued ones to follow it.
  daverud->dialogueSource->StopAndRemoveAllDialogueFromQueue();
}

bool LockerRoomSequence::IsDaverudSpeaking() const {
  return daverud && daverud->dialogueSource && daverud->dialogueSource->IsPlaying();
}

// --- The chain ---

void LockerRoomSequence::StartLoop() {
  // Set before `EnterRoom`, which ignores the rooms ahead of the powder room while this is false.
  // A later call takes the chain up again at `curRoom`.
  inSequence = true;
  EnterRoom(curRoom);
  // An earlier loop is ended first, so that two loops do not poll the bag side by side.
  roomLoop.StopIfActive();
  roomLoop = GlobalCoroutineContainer::AddThread(C_RoomLoop(), this);
}

Routine LockerRoomSequence::C_RoomLoop() {
  while (!reachedDerud) {
    const Ref<VPMech> mech = VPPlayerGlobals::Mech;
    // Nine objects are not enough; the tenth opens the room. `OpenRoom` moves `curRoom` on, so
    // this test fails from the next frame and the door is opened once.
    if (curRoom == LockerRoom::LockerOne && mech && mech->vacuumTool &&
        mech->vacuumTool->inBag.size() > kBagObjectsToOpen) {
      OpenRoom();
    }
    co_yield Wait::NextFrame();
  }
  inSequence = false;
}

void LockerRoomSequence::EnterRoom(LockerRoom room) {
  if (room != curRoom) return;
  // Handled ahead of the `inSequence` test, because opening the last door sets `reachedDerud` and
  // `C_RoomLoop` then clears `inSequence`, usually before the player arrives here.
  if (room == LockerRoom::PowderRoom) {
    // `curRoom` stays on this room, so without the flag each further entry would repeat the line
    // and the unloading.
    if (powderRoomEntered) return;
    powderRoomEntered = true;
    if (lockerDoors.size() > 3) LockRoom(lockerDoors[3], nullptr);
    Say(daverud, daverudYesFriends);
    if (controller) controller->UnloadLockerRooms();
    return;
  }
  if (!inSequence) return;
  switch (room) {
    case LockerRoom::LockerOne:
      if (showerEntranceDoor) showerEntranceDoor->SetEnabled(false);
      if (controller) controller->UnloadSteamRooms();
      // The force-field rooms' talk may still play for a mech that came through them quickly:
      // this room's talk takes the speakers from it, as the second room's takes them from the
      // first's.
      if (lockerConvoData) convo = lockerConvoData->Play(this, nullptr, false, true);
      if (larvaeSequence) larvaeSequence->OvelEventTryStartSequenceForce();
      break;
    case LockerRoom::Lounge:
      // `lockerDoors` follows the order of the walk: door 0 is opened on leaving the first room
      // and locked again here, once the player is in the lounge.
      if (!lockerDoors.empty()) LockRoom(lockerDoors[0], nullptr);
      if (loungeConvoData) convo = loungeConvoData->Play(this);
      break;
    case LockerRoom::LockerTwo:
    case LockerRoom::LockerThree: {
      // The second locker room locks door 1, which `OpenRoom` opened from the lounge; the third
      // locks door 2.
      const size_t behind = room == LockerRoom::LockerTwo ? 1 : 2;
      if (lockerDoors.size() > behind) LockRoom(lockerDoors[behind], nullptr);
      Bark(vacuumRefillBark);
      fightingSlime = true;
      if (blobScript) blobScript->Spawn();
      if (room == LockerRoom::LockerTwo) {
        GlobalCoroutineContainer::AddThread(C_Fight(), this);
        Say(RezovudovASMR(), roomASMR2);
      } else {
        Say(RezovudovASMR(), roomASMR3);
        GlobalCoroutineContainer::AddThread(C_Fight(), this);
      }
      break;
    }
    case LockerRoom::PowderRoom:
      break;
  }
}

void LockerRoomSequence::UnlockAndOpen(size_t doorIndex) {
  if (doorIndex >= lockerDoors.size() || !lockerDoors[doorIndex]) {
    Log::Warning("{}: lockerDoors has no door {}", GetSceneObject()->GetPath(), doorIndex);
    return;
  }
  // Unlocked before it is asked to open; `LockRoom` may have locked it earlier.
  lockerDoors[doorIndex]->SetLocked(false);
  lockerDoors[doorIndex]->OpenIfNeeded();
}

void LockerRoomSequence::OpenRoom() {
  switch (curRoom) {
    case LockerRoom::LockerOne:
      UnlockAndOpen(0);
      break;
    case LockerRoom::Lounge:
      Say(RezovudovASMR(), roomASMR1);
      UnlockAndOpen(1);
      // The blob travels on as the door opens: the first spline takes it out of the lounge, the
      // second out of the second locker room. The third has no spline, as the chain ends there.
      if (blobScript && !sweatSplines.empty()) blobScript->GoToNextRoom(sweatSplines[0]);
      break;
    case LockerRoom::LockerTwo:
      UnlockAndOpen(2);
      if (blobScript && sweatSplines.size() > 1) blobScript->GoToNextRoom(sweatSplines[1]);
      break;
    case LockerRoom::LockerThree:
      if (lockerDoors.size() > 3 && lockerDoors[3]) lockerDoors[3]->SetLocked(false);
      // Ends `C_RoomLoop` at its next check.
      reachedDerud = true;
      if (lockerDoors.size() > 3 && lockerDoors[3]) lockerDoors[3]->OpenIfNeeded();
      break;
    case LockerRoom::PowderRoom:
      break;
  }
  // Relies on the enumerators of `LockerRoom` being declared in the order in which the rooms are
  // walked.
  curRoom = static_cast<LockerRoom>(static_cast<int>(curRoom) + 1);
}

void LockerRoomSequence::LockRoom(Ref<LockerRoomDoor> door, Ref<SceneObject> /*roomRoot*/) {
  if (door) door->SetLocked(true);
}

// --- The blob ---

void LockerRoomSequence::SweatSpawn() {
  // One spawn per attempt: a repeated trigger is ignored until `DoReset` clears the flag.
  if (sweatSpawned) return;
  sweatSpawned = true;
  fightingSlime = true;
  // The room's conversation and Daverud's queue are cleared first, so that his reaction to the
  // sweat is not mixed with older lines.
  if (convo && convo->IsActive()) convo->Stop();
  SilenceDaverud();
  Say(daverud, daverudSeeSweat);
  if (blobScript) blobScript->Spawn();
  GlobalCoroutineContainer::AddThread(C_Fight(), this);
}

void LockerRoomSequence::PlayerDefeatSlime() {
  SilenceDaverud();
  Bark(defeatBlobBarks);
  // Lets `C_Fight` leave its reminder loop on its next frame.
  fightingSlime = false;
  OpenRoom();
}

Routine LockerRoomSequence::C_Fight() {
  while (IsDaverudSpeaking()) co_yield Wait::NextFrame();
  // The room is read after the wait for Daverud's current line. In the lounge and the third locker
  // room he gets repeated reminders; in the second he complains once and the routine ends.
  if (curRoom != LockerRoom::Lounge && curRoom != LockerRoom::LockerThree) {
    Say(daverud, daverudFightComplain);
    co_return;
  }
  while (fightingSlime) {
    if (fightReminder && daverud) fightReminder->Tick(Time::Delta(), daverud->dialogueSource);
    co_yield Wait::NextFrame();
  }
}

Routine LockerRoomSequence::LoungeSequence() {
  while (fightingSlime) co_yield Wait::NextFrame();
}

void LockerRoomSequence::PlayerGotShocked() { Bark(playerShockedBarks); }

void LockerRoomSequence::PlayerOpenedLocker() {
  // The remark gives way to a fight, to anything Daverud is already saying and to a larvae
  // sequence that is not over.
  if (fightingSlime || IsDaverudSpeaking()) return;
  if (larvaeSequence && !larvaeSequence->IsSequenceOver()) return;
  Bark(openLockerBark);
}

void LockerRoomSequence::DoReset() {
  // The pending room stays: its trigger spawns its blob again.
  sweatSpawned = false;
  // Also ends a running `C_Fight` reminder. `curRoom` and the doors are left as they are.
  fightingSlime = false;
  if (convo && convo->IsActive()) convo->Stop();
}

}  // namespace vp
