/*
 * Gives roommate idles their common start, abort and clean-up, along with the walking, looking and
 * speaking helpers that subclass coroutines are built from. TryStartSequence checks the
 * prerequisites and calls the virtual ExecuteSequenceStart, whose base version finds the brain and
 * the NPC and notes the time. The helpers rely on those three, so a subclass calls the base
 * version before it starts its routine. StartWalk also records the id of its walk, by which
 * AbortSequence later tells whether the roommate is still under this idle's control.
 */
#include "game/npc/roommates/idles/roommate_idle_sequence_base.h"

#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/hub/vp_mech.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/npc/roommates/roommate_brain.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/rooms/vp_room.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {

VP_DESCRIBE(RoommateIdleSequenceBase, VPScriptedSequence) {
  VP_FIELDS(roommateIdent, bc_announceExits, bc_announceReturns);
}

bool RoommateIdleSequenceBase::TryStartSequence(bool /*force*/) {
  if (!ArePrerequisitesMet()) return false;
  ExecuteSequenceStart();
  return true;
}

bool RoommateIdleSequenceBase::ArePrerequisitesMet() {
  return RoommateCoordinator::IsRoommateMilestoneUnlocked(roommateIdent);
}

Ref<VPScriptedSequence> RoommateIdleSequenceBase::ExecuteSequenceStart() {
  lastStartTimestamp = VPTimeInfo::Now();
  const RoommateCoordinator& coordinator = *VPPlayerGlobals::Mech->roommateCoordinator;
  VPDirectory::GetReference(roommateIdent, npc);
  // When the lookup by NPC fails, the brain and the NPC are both taken from the coordinator, so
  // that the two belong together.
  if (!coordinator.GetRoommateBrainFromNpc(npc, roommate)) {
    // The identity is with a body elsewhere for now, or with none. An idle is for the one aboard.
    roommate = coordinator.GetRoommate(roommateIdent);
    npc = roommate->npc;
  }
  if (mechInteriorContents) mechInteriorContents->GetSceneObject()->SetActive(true);
  return VPScriptedSequence::ExecuteSequenceStart();
}

void RoommateIdleSequenceBase::AbortSequence() {
  if (npc && npc->IsActiveAndEnabled()) {
    const BaseNpcLocomotion& locomotion = *npc->locomotion;
    // Compares ids to see whether the latest order was this idle's. If its walk was 7 and the last
    // move is still 7, the roommate is sent back, even when that walk has ended; if someone has
    // since assigned 8, it is left alone.
    if (locomotion.IsRunningWaypointPathWithId(lastWaypointTaskIdx) ||
        locomotion.LastMoveTaskIdx == lastMoveTaskIdx) {
      roommate->GetCoordinator()->SendRoommateToControlPanel(roommateIdent, true);
    }
  }
  VPScriptedSequence::AbortSequence();
}

void RoommateIdleSequenceBase::CleanUpSequence() {
  barkPlayer.StopAll();
  VPScriptedSequence::CleanUpSequence();
  if (mechInteriorContents) {
    // The contents return under this object before they are hidden; ExecuteSequenceStart shows
    // them again at the next start.
    mechInteriorContents->SetParent(GetTransform());
    mechInteriorContents->GetSceneObject()->SetActive(false);
  }
}

// Depends on where the roommate stands at the moment of the call, so it belongs at the start of a
// walk.
InterruptDataPtr RoommateIdleSequenceBase::TryAnnounceExit(Vec3 destinationPos) {
  if (!bc_announceExits || !IsInPlayersRoom()) return nullptr;
  VPRoomManager& rooms = *VPRoomManager::GetInstance();
  // The roommate is known to be in currentInsideRoom here, so a destination in that same room
  // means it is not leaving.
  if (rooms.GetRoomForPosition(destinationPos, VPSpaces::MechInterior) == rooms.currentInsideRoom) {
    return nullptr;
  }
  return barkPlayer.TryInterrupt(bc_announceExits, /*force=*/false, /*skipIfBusy=*/false,
                                 /*killAfterInterrupt=*/true);
}

InterruptDataPtr RoommateIdleSequenceBase::TryAnnounceReturn() {
  if (!bc_announceReturns || !IsInPlayersRoom()) return nullptr;
  return barkPlayer.TryInterrupt(bc_announceReturns, /*force=*/true, /*skipIfBusy=*/false,
                                 /*killAfterInterrupt=*/true);
}

bool RoommateIdleSequenceBase::IsInPlayersRoom() const {
  const Ref<VPRoom> room = roommate->FindRoom();
  // The test for a room comes first, so that a roommate outside every room does not match a player
  // who is in none either.
  return room && room == VPRoomManager::GetInstance()->currentInsideRoom;
}

bool RoommateIdleSequenceBase::IsInCulledRoom() const {
  const Ref<VPRoom> room = roommate->FindRoom();
  return !room || room->currentLOD == VPRoomLODs::Culled;
}

float RoommateIdleSequenceBase::GetSessionTime() const {
  return VPTimeInfo::Now() - lastStartTimestamp;
}

RoutineHandle RoommateIdleSequenceBase::WaitFor(float seconds) {
  return GlobalCoroutineContainer::SafeWaitForSeconds(seconds, this);
}

void RoommateIdleSequenceBase::LookAt(const VPSpatialTarget& target) const {
  npc->locomotion->GetLookAt()->SetTarget(target);
}

std::shared_ptr<const bool> RoommateIdleSequenceBase::StartWalk(Ref<Transform> place) {
  // The callback shares ownership of the flag and can still write to it after the waiting routine
  // has gone. It ignores its argument, so a failed walk also ends the wait.
  const auto hasArrived = std::make_shared<bool>(false);
  lastMoveTaskIdx =
      npc->locomotion->AssignMovementTask(place, true, [hasArrived](bool) { *hasArrived = true; });
  return hasArrived;
}

Routine RoommateIdleSequenceBase::C_Mumble(Ref<VPBarkContainer> barks, MinMaxRange pause,
                                           float retryDelay) {
  const InterruptDataPtr bark =
      barkPlayer.TryInterrupt(barks, /*force=*/false, /*skipIfBusy=*/true);
  // Callers run this in a loop, and waiting here keeps them from trying again at once when no line
  // can be said.
  if (!bark || !bark->IsPlayingOrScheduled()) {
    co_yield WaitFor(retryDelay);
    co_return;
  }
  while (barkPlayer.IsAnyPlaying()) co_yield Wait::NextFrame();
  co_yield WaitFor(pause.RandomInRange());
}

Routine RoommateIdleSequenceBase::C_ComeBack() {
  // The loop below ends as soon as there is no task, so it counts on the walk having been assigned
  // by the time this call returns.
  roommate->GetCoordinator()->SendRoommateToControlPanel(roommateIdent, true);
  while (npc->locomotion->HasTask()) co_yield Wait::NextFrame();
  // Asked for only after the walk, because the line depends on the roommate being in the player's
  // room by then.
  const InterruptDataPtr bark = TryAnnounceReturn();
  while (bark && bark->IsPlayingOrScheduled()) co_yield Wait::NextFrame();
}

}  // namespace vp
