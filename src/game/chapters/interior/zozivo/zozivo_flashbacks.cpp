/*
 * Scripts the first three flashbacks out of the helpers in their shared base class: Zozivo calls
 * the player over, offers the headset, goes through the forced headset stage and hands back.
 * Because the player can put the headset on while he is still talking or moving, the offering
 * stages test HeadsetWorn() between steps and end early when it is on. SaveProgressAfterSequence
 * records the result in the InteriorQuestManager. A small separate component sets the headset lock
 * level when it starts.
 */
#include "game/chapters/interior/zozivo/zozivo_flashbacks.h"

#include "engine/scene/prelude.h"
#include "game/chapters/interior/interior_quest_manager.h"
#include "game/chapters/interior/zozivo/roro_rat.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/shell/globals/vp_globals.h"
#include "game/vehicles/wearable/vp_headset_manager.h"

namespace vp {

VP_DESCRIBE(ZozivoFlashbackSequence1Survivor, BaseZozivoFlashbackSequence) {
  VP_FIELDS(dg_initialCallToBatteryRoom1, bc_callToBatteryRoomBarks,
            dg_beforeHeadsetInitialDialogue, bc_putOnHeadsetBarks, dg_forceHeadsetDialogue,
            dg_endingDialogue);
}

VP_DESCRIBE(ZozivoFlashbackSequence2ZozivoJoins, BaseZozivoFlashbackSequence) {
  VP_FIELDS(dg_initialCallToBatteryRoom1, bc_callToBatteryRoomBarks,
            dg_beforeHeadsetInitialDialogue1, dg_beforeHeadsetInitialDialogue2,
            bc_putOnHeadsetBarks, bc_abandonBatteryRoomBarks, dg_forceHeadsetDialogue1,
            dg_forceHeadsetDialogue2, dg_forceHeadsetDialogue3, dg_endingDialogue,
            dg_endingRambleDialogue);
}

VP_DESCRIBE(ZozivoFlashbackSequence3LivingLaVidaZozivo, BaseZozivoFlashbackSequence) {
  VP_FIELDS(dg_initialCallToBatteryRoom1, bc_callToBatteryRoomBarks,
            dg_beforeHeadsetInitialDialogue, dg_putThisOnDialogue, bc_putOnHeadsetBarks,
            bc_abandonBatteryRoomBarks, dg_forceHeadsetDialogue1, dg_forceHeadsetDialogue2,
            dg_forceHeadsetDialogue3, dg_endingDialogue);
}

VP_DESCRIBE(ZozivoFlashbackSequence3Lockout, Component) {}

// --- Flashback 1 ---

void ZozivoFlashbackSequence1Survivor::SetupRequest() { QueueRequest("ZozivoFlashback1", {}); }

// Flashbacks 1 to 3 save in the same way: the goo total and a completion flag of their own. The
// fourth sets only its flag.
void ZozivoFlashbackSequence1Survivor::SaveProgressAfterSequence() {
  GetInteriorQuestManager()->UpdateTotalGooCollectedSinceLastFlashbackCompleted();
  GetInteriorQuestManager()->SetFlashback1Completed(true);
}

Routine ZozivoFlashbackSequence1Survivor::SummonPlayerSubsequence() {
  // Of these three flashbacks, this one alone places Zozivo in the main room vent before the call;
  // 2 and 3 go straight to C_CallToBatteryRoom.
  co_yield Appear(_mainRoomWallVent);
  co_yield C_CallToBatteryRoom(dg_initialCallToBatteryRoom1, bc_callToBatteryRoomBarks);
}

Routine ZozivoFlashbackSequence1Survivor::BeforeHeadsetSubsequence() {
  const Ref<InteriorQuestManager> quests = GetInteriorQuestManager();
  // Locked before anything else in this stage, and unlocked in ShooPlayerSubsequence.
  quests->SetBatteryRoomLocked(true);
  co_yield Owned(GuaranteeZozivoIsInTheRightVent(_batteryRoomWallVent));
  // The headset can be taken before MoveHeadset has finished, so it may already be worn by the
  // first check below.
  quests->SetFirstHeadsetInteractable(true);
  quests->SetFirstHeadsetVisible(true);
  co_yield MoveHeadset(true);
  // ShooPlayerSubsequence switches this off again.
  RatNpc->EnableVentPoppingBehaviour(_batteryRoomWallVent, _batteryRoomCeilingVent);
  // Not awaited, so that the wait below can end when the headset goes on instead of when the line
  // does.
  Voice()->PlayDialogueImmediately(dg_beforeHeadsetInitialDialogue);
  co_yield WaitWhileZozivoTalksWithoutHeadset();
  if (HeadsetWorn()) co_return;
  co_yield Appear(_batteryRoomCeilingVent);
  // Tested again because Appear can take time, during which the headset may have been put on.
  if (HeadsetWorn()) co_return;
  // No barks for leaving the room are passed, unlike in flashbacks 2 and 3; here the stage began
  // by locking the room.
  co_yield C_PutOnHeadsetBarks(bc_putOnHeadsetBarks, nullptr);
}

Routine ZozivoFlashbackSequence1Survivor::DuringHeadsetSubsequence() {
  // One dialogue and no headset lock. The later flashbacks pass three dialogues and a lock tied to
  // the third wearing or removal.
  co_yield C_ForcedHeadset({dg_forceHeadsetDialogue}, false, false, HeadsetLock::Never);
}

Routine ZozivoFlashbackSequence1Survivor::AfterHeadsetSubsequence() {
  co_yield C_HandBack(dg_endingDialogue);
}

Routine ZozivoFlashbackSequence1Survivor::ShooPlayerSubsequence() {
  GetInteriorQuestManager()->SetBatteryRoomLocked(false);
  RatNpc->DisableVentPoppingBehavior(nullptr);
  co_yield Wait::NextFrame();
}

// --- Flashback 2 ---

void ZozivoFlashbackSequence2ZozivoJoins::SetupRequest() { QueueRequest("ZozivoFlashback2", {}); }

void ZozivoFlashbackSequence2ZozivoJoins::SaveProgressAfterSequence() {
  GetInteriorQuestManager()->UpdateTotalGooCollectedSinceLastFlashbackCompleted();
  GetInteriorQuestManager()->SetFlashback2Completed(true);
}

Routine ZozivoFlashbackSequence2ZozivoJoins::SummonPlayerSubsequence() {
  co_yield C_CallToBatteryRoom(dg_initialCallToBatteryRoom1, bc_callToBatteryRoomBarks);
}

Routine ZozivoFlashbackSequence2ZozivoJoins::BeforeHeadsetSubsequence() {
  const Ref<InteriorQuestManager> quests = GetInteriorQuestManager();
  co_yield Owned(GuaranteeZozivoIsInTheRightVent(_batteryRoomWallVent));
  quests->SetFirstHeadsetInteractable(true);
  quests->SetFirstHeadsetVisible(true);
  co_yield MoveHeadset(true);
  Voice()->PlayDialogueImmediately(dg_beforeHeadsetInitialDialogue1);
  co_yield WaitWhileZozivoTalksWithoutHeadset();
  // He changes vents even if the headset is already on; only the second line and the barks are
  // skipped then.
  co_yield Appear(_batteryRoomCeilingVent);
  if (HeadsetWorn()) co_return;
  Voice()->PlayDialogueImmediately(dg_beforeHeadsetInitialDialogue2);
  co_yield WaitWhileZozivoTalksWithoutHeadset();
  if (HeadsetWorn()) co_return;
  co_yield C_PutOnHeadsetBarks(bc_putOnHeadsetBarks, bc_abandonBatteryRoomBarks);
}

Routine ZozivoFlashbackSequence2ZozivoJoins::DuringHeadsetSubsequence() {
  co_yield C_ForcedHeadset(
      {dg_forceHeadsetDialogue1, dg_forceHeadsetDialogue2, dg_forceHeadsetDialogue3}, true, true,
      HeadsetLock::AfterThirdWearing);
}

Routine ZozivoFlashbackSequence2ZozivoJoins::AfterHeadsetSubsequence() {
  co_yield C_HandBack(dg_endingDialogue);
}

Routine ZozivoFlashbackSequence2ZozivoJoins::ShooPlayerSubsequence() {
  GetInteriorQuestManager()->SetBatteryRoomLocked(false);
  // The player may already leave while he rambles.
  co_yield Voice()->PlayAndAwaitDialogue(dg_endingRambleDialogue);
  co_yield Wait::NextFrame();
}

// --- Flashback 3 ---

void ZozivoFlashbackSequence3LivingLaVidaZozivo::SetupRequest() {
  QueueRequest("ZozivoFlashback3", {});
}

void ZozivoFlashbackSequence3LivingLaVidaZozivo::SaveProgressAfterSequence() {
  GetInteriorQuestManager()->UpdateTotalGooCollectedSinceLastFlashbackCompleted();
  GetInteriorQuestManager()->SetFlashback3Completed(true);
}

Routine ZozivoFlashbackSequence3LivingLaVidaZozivo::SummonPlayerSubsequence() {
  co_yield C_CallToBatteryRoom(dg_initialCallToBatteryRoom1, bc_callToBatteryRoomBarks);
}

Routine ZozivoFlashbackSequence3LivingLaVidaZozivo::BeforeHeadsetSubsequence() {
  const Ref<InteriorQuestManager> quests = GetInteriorQuestManager();
  co_yield Owned(GuaranteeZozivoIsInTheRightVent(_batteryRoomWallVent));
  // Awaited, unlike the line after it: the headset hasn't been offered yet, so this part isn't cut
  // short by putting it on.
  co_yield Voice()->PlayAndAwaitDialogue(dg_beforeHeadsetInitialDialogue);
  Voice()->PlayDialogueImmediately(dg_putThisOnDialogue);
  quests->SetFirstHeadsetVisible(true);
  co_yield MoveHeadset(true);
  // Comes after the move here, so the headset isn't offered on its way, whereas flashbacks 1 and 2
  // allow that.
  quests->SetFirstHeadsetInteractable(true);
  co_yield WaitWhileZozivoTalksWithoutHeadset();
  if (HeadsetWorn()) co_return;
  co_yield C_PutOnHeadsetBarks(bc_putOnHeadsetBarks, bc_abandonBatteryRoomBarks);
}

Routine ZozivoFlashbackSequence3LivingLaVidaZozivo::DuringHeadsetSubsequence() {
  co_yield C_ForcedHeadset(
      {dg_forceHeadsetDialogue1, dg_forceHeadsetDialogue2, dg_forceHeadsetDialogue3}, true, true,
      HeadsetLock::FromThirdRemoval);
}

Routine ZozivoFlashbackSequence3LivingLaVidaZozivo::AfterHeadsetSubsequence() {
  co_yield C_HandBack(dg_endingDialogue);
}

Routine ZozivoFlashbackSequence3LivingLaVidaZozivo::ShooPlayerSubsequence() {
  GetInteriorQuestManager()->SetBatteryRoomLocked(false);
  co_yield Wait::NextFrame();
}

void ZozivoFlashbackSequence3Lockout::WhenStarted() {
  if (const Ref<VPHeadsetManager> headsets = VPGlobals::I->headsetManager) {
    // The level is taken once, from the headsets stacked at this moment: with two in the stack it
    // becomes 2, and later additions don't raise it here. AfterHeadsetSubsequence of flashback 4
    // sets the level to 0.
    headsets->SetLockLevel(headsets->GetStackCount());
  }
}

}  // namespace vp
