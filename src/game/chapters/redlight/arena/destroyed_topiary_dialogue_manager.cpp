/*
 * Ties the shared larva remarks and roommate movement to this component's enabled time. Enabling
 * it hooks the capture device's load event, takes one snapshot of the saved admittance progress
 * and registers the component as a sequence blocker and idle restricter; disabling it undoes the
 * hook and both registrations. The load handler and the frame update both test that snapshot, then
 * hand this component's own bookkeeping to LarvaRemarks, which keeps no state itself.
 */
#include "game/chapters/redlight/arena/destroyed_topiary_dialogue_manager.h"

#include "engine/scene/prelude.h"
#include "game/chapters/redlight/arena/larva_remarks.h"
#include "game/enemies/larvae/capture/larvae_capture_device.h"
#include "game/mech/hub/vp_mech.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/save/records/plaza_save_data.h"
#include "game/shell/save/vp_game_data.h"
#include "game/story/scheduler/interior_sequence_scheduler.h"

namespace vp {

VP_DESCRIBE(DestroyedTopiaryDialogueManager, Component) {
  VP_FIELDS(bc_RemarkBadLarvae, bc_RemarkMediocreLarvae, bc_RemarkGoodLarvae, bushLabMoveTarget,
            daverudLabMoveTarget, rezovudovLabMoveTarget);
  VP_READOUT("arenaAdmittanceProgress", self.GetArenaAdmittanceProgress());
}

namespace {

using Saved = RLDArenaAdmittanceSaveData::SaveableProgressState;

// Yields null while there is no mech, so callers test the result before touching the event.
Ref<LarvaeCaptureDevice> CaptureDevice() {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  return mech ? mech->larvaeCaptureDevice : nullptr;
}

}  // namespace

void DestroyedTopiaryDialogueManager::WhenEnabled() {
  if (const Ref<LarvaeCaptureDevice> device = CaptureDevice()) {
    device->onLarvaeLoaded.AddUnique(*this, &DestroyedTopiaryDialogueManager::OnLarvaeLoaded);
  }
  const std::shared_ptr<PlazaDestroyedSaveData> plaza =
      VPGameData::Restore<PlazaDestroyedSaveData>();
  // Without a plaza record or its admittance part this falls back to NotStarted, which keeps both
  // handlers idle. Progress saved later goes unnoticed until the component is enabled again.
  arenaAdmittanceProgress = plaza && plaza->ArenaAdmittanceSaveData
                                ? plaza->ArenaAdmittanceSaveData->savedProgress
                                : Saved::NotStarted;
  VPDirectory::GetReference(NpcIdentity::Daverud, daverud);
  VPDirectory::GetReference(NpcIdentity::Vuzi, bush);
  VPDirectory::GetReference(NpcIdentity::Diravadi, rezovudov);
  // Both registrations are keyed by this pointer, whatever the progress is, so WhenDisabled has to
  // withdraw them with the same pointer.
  if (const auto scheduler = InteriorSequenceScheduler::Find()) scheduler->AddSequenceBlocker(this);
  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    roommates->AddIdleRestricter(this);
  }
}

void DestroyedTopiaryDialogueManager::WhenDisabled() {
  if (const Ref<LarvaeCaptureDevice> device = CaptureDevice()) {
    device->onLarvaeLoaded.Remove(*this, &DestroyedTopiaryDialogueManager::OnLarvaeLoaded);
  }
  if (const auto scheduler = InteriorSequenceScheduler::Find()) {
    scheduler->RemoveSequenceBlocker(this);
  }
  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    roommates->RemoveIdleRestricter(this);
  }
}

void DestroyedTopiaryDialogueManager::OnLarvaeLoaded(LarvaeBody& larva) {
  if (arenaAdmittanceProgress != Saved::DeviceBuilt) return;
  // The final true lets the bad remarks pass over their opening line.
  LarvaRemarks::RemarkOnLoadedLarva(
      larva, barkPlayer, larvaeAlreadyCommentedOn,
      {bc_RemarkBadLarvae, bc_RemarkMediocreLarvae, bc_RemarkGoodLarvae}, true);
}

void DestroyedTopiaryDialogueManager::EveryFrame() {
  if (arenaAdmittanceProgress != Saved::DeviceBuilt) return;
  const LarvaRemarks::LabPlace places[] = {{bush, bushLabMoveTarget},
                                           {daverud, daverudLabMoveTarget},
                                           {rezovudov, rezovudovLabMoveTarget}};
  // The flag and the timestamp are passed by reference because the settling delay spans many
  // frames.
  LarvaRemarks::FollowPlayerWithRoommates(wasPlayerInCockpitLastFrame,
                                          lastRoommateChangeFollowRoomTs, places);
}

}  // namespace vp
