/*
 * Plays a timeline during which a dialogue action can close the lab's doors. The timeline and the
 * doors run as separate routines: the body waits for the timeline, while DoorLockdown() starts the
 * lowering whenever the action fires. The flag blastShieldLowered joins the two and keeps the
 * doors from being lowered twice. Both the early exit and the cleanup hide the bush again.
 */
#include "game/chapters/topiary/labs/lockdown_sequence.h"

#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/topiary/labs/rivu_manager.h"
#include "game/characters/vuzi/vp_bush_npc.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/objects/doors/vertical_sliding_door.h"
#include "game/story/sequences/timeline_controller.h"

namespace vp {
namespace {

void ForceAutochoreography(bool force) {
  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    roommates->SetForceAutochoreography(force);
  }
}

}  // namespace

const VPCustomDialogueActionHandle LockdownSequence::cda_StartLockdown("BUSH_StartLockdown",
                                                                       "Locks Down The Lab");

VP_DESCRIBE(LockdownSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(bush, timelineController, lockdownDoors, lockdownSFX, vazadManager,
            controlPanelBarkTrigger);
  VP_OPERATIONS(DoorLockdown, EarlyOut);
  VP_READOUT("blastShieldLowered", self.blastShieldLowered);
}

// Switches the whole scene object, not just the component, and tolerates a missing bush.
void LockdownSequence::SetBushShown(bool shown) {
  if (bush) bush->GetSceneObject()->SetActive(shown);
}

void LockdownSequence::WhenStarted() {
  VPSequenceBigCoroutine::WhenStarted();
  if (!bush) return;
  // Subscribed at start-up, not in the body, so the action is heard independently of the
  // timeline's progress. Without a bush there is no dialogue source to listen to.
  dgSubscriptions.AddSubscription(cda_StartLockdown, bush->dialogueSource, false,
                                  [this](const VPDialogueAction&) { DoorLockdown(); });
}

Routine LockdownSequence::SequenceBody() {
  SetBushShown(true);
  ForceAutochoreography(true);
  inSequence = true;
  if (vazadManager) vazadManager->StopRivuSequence();
  MarkSeen();
  co_yield timelineController->RunTimeline();
  MarkFinished();
  ForceAutochoreography(false);
  inSequence = false;
  ZoExtensions::SetActiveGentle(*timelineController->GetSceneObject(), false);
}

void LockdownSequence::DoorLockdown() {
  // A repeated call skips the doors but still activates the bark trigger.
  if (!blastShieldLowered) Run(C_Lockdown());
  if (controlPanelBarkTrigger) ZoExtensions::SetActiveGentle(*controlPanelBarkTrigger, true);
}

Routine LockdownSequence::C_Lockdown() {
  // Set before the first wait, so a second request arriving while the doors are moving finds it
  // true.
  blastShieldLowered = true;
  if (bush) bush->StartRemoteClickAnimation();
  if (lockdownSFX) lockdownEmitter = lockdownSFX->PlayOnSelf();
  // All doors are told to lower in one pass, and the wait is on the last non-null one in the list.
  // For doors A, null, C it waits on C; with no doors it does not wait at all.
  RoutineHandle last;
  for (const Ref<VerticalSlidingDoor>& door : lockdownDoors) {
    if (door) last = door->LowerBlastShield();
  }
  if (last) co_yield last;
  if (lockdownEmitter) lockdownEmitter->Stop();
  SetBushShown(false);
}

void LockdownSequence::EarlyOut() {
  // A lockdown that never played, or is over, has nothing to end: marking it would finish it twice.
  if (!IsPlayingOrPaused()) return;
  if (timelineController) timelineController->StopTimeline();
  if (lockdownSFX) lockdownSFX->Stop();
  SetBushShown(false);
  MarkFinished();
}

void LockdownSequence::CleanUpSequence() {
  SetBushShown(false);
  // Also done in DoorLockdown(); repeating it here leaves the trigger active even if the sequence
  // ended before the lockdown.
  if (controlPanelBarkTrigger) ZoExtensions::SetActiveGentle(*controlPanelBarkTrigger, true);
  VPSequenceBigCoroutine::CleanUpSequence();
}

}  // namespace vp
